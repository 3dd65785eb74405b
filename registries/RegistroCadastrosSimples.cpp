#include "core/TabelaTelas.h"
#include "registries/uCadastros.h"
#include "registries/uFrmCadContratante.h"
#include "registries/uFrmCadFeriado.h"
#include "registries/uFrmCadFuncao.h"
#include "registries/uFrmCadGrupo.h"
#include "registries/uFrmCadVeiculo.h"

void RegistrarTelasCadastrosSimples() {
    TabelaTelas::registrar(QStringLiteral("TFrmCadFuncao"),
                           [](QWidget* dono) -> QWidget* { return new TFrmCadFuncao(dono); });
    TabelaTelas::registrar(QStringLiteral("TFrmCadContratante"),
                           [](QWidget* dono) -> QWidget* { return new TFrmCadContratante(dono); });
    TabelaTelas::registrar(QStringLiteral("TFrmCadFeriado"),
                           [](QWidget* dono) -> QWidget* { return new TFrmCadFeriado(dono); });
    TabelaTelas::registrar(QStringLiteral("TFrmCadGrupo"),
                           [](QWidget* dono) -> QWidget* { return new TFrmCadGrupo(dono); });
    TabelaTelas::registrar(QStringLiteral("TFrmCadVeiculo"),
                           [](QWidget* dono) -> QWidget* { return new TFrmCadVeiculo(dono); });
}
