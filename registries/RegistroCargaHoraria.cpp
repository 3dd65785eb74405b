#include "core/TabelaTelas.h"
#include "registries/uCadastros.h"
#include "registries/uFrmCadCargaHoraria.h"

void RegistrarTelaCargaHoraria() {
    TabelaTelas::registrar(QStringLiteral("TFrmCadCargaHoraria"),
                           [](QWidget* dono) -> QWidget* { return new TFrmCadCargaHoraria(dono); });
}
