#include "core/TabelaTelas.h"
#include "registries/uCadastros.h"
#include "registries/uFrmCadMotorista.h"

void RegistrarTelaMotorista() {
    TabelaTelas::registrar(QStringLiteral("TFrmCadMotorista"),
                           [](QWidget* dono) -> QWidget* { return new TFrmCadMotorista(dono); });
}
