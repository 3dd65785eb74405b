#include "core/TabelaTelas.h"
#include "registries/uCadastros.h"
#include "registries/uFrmCadProcCtrl.h"

void RegistrarTelaProcCtrl() {
    TabelaTelas::registrar(QStringLiteral("TFrmCadProcCtrl"),
                           [](QWidget* dono) -> QWidget* { return new TFrmCadProcCtrl(dono); });
}
