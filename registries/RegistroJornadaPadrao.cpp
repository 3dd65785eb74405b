#include "core/TabelaTelas.h"
#include "registries/uCadastros.h"
#include "registries/uFrmCadJornadaPadrao.h"

void RegistrarTelaJornadaPadrao() {
    TabelaTelas::registrar(QStringLiteral("TFrmCadJornadaPadrao"),
                           [](QWidget* dono) -> QWidget* { return new TFrmCadJornadaPadrao(dono); });
}
