#include "core/TabelaTelas.h"
#include "registries/uCadastros.h"
#include "registries/uFrmCadProcedimento.h"

void RegistrarTelaProcedimento() {
    TabelaTelas::registrar(QStringLiteral("TFrmCadProcedimento"),
                           [](QWidget* dono) -> QWidget* { return new TFrmCadProcedimento(dono); });
}
