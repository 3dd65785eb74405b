#include "core/TabelaTelas.h"
#include "registries/uCadastros.h"
#include "registries/uFrmCadSindicato.h"

void RegistrarTelaSindicato() {
    TabelaTelas::registrar(QStringLiteral("TFrmCadSindicato"),
                           [](QWidget* dono) -> QWidget* { return new TFrmCadSindicato(dono); });
}
