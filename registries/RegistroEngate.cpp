#include "core/TabelaTelas.h"
#include "registries/uCadastros.h"
#include "registries/uFrmHistoricoEngate.h"

void RegistrarTelaEngate() {
    TabelaTelas::registrar(QStringLiteral("TFrmHistoricoEngate"),
                           [](QWidget* dono) -> QWidget* { return new TFrmHistoricoEngate(dono); });
}
