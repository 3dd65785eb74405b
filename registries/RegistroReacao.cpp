#include "core/TabelaTelas.h"
#include "registries/uCadastros.h"
#include "registries/uFrmCadReacao.h"

void RegistrarTelaReacao() {
    TabelaTelas::registrar(QStringLiteral("TFrmCadReacao"),
                           [](QWidget* dono) -> QWidget* { return new TFrmCadReacao(dono); });
}
