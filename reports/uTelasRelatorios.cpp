#include "reports/uTelasRelatorios.h"

#include "core/TabelaTelas.h"
#include "reports/uFrmRelBancoHoras.h"
#include "reports/uFrmRelDiarias.h"
#include "reports/uFrmRelDiariasTotal.h"
#include "reports/uFrmRelFichaPonto.h"
#include "reports/uFrmRelJornadaMotorista.h"
#include "reports/uFrmRelJornadaPosicao.h"

void RegistrarTelasRelatorios() {
    TabelaTelas::registrar(QStringLiteral("TFrmRelFichaPonto"),
                           [](QWidget* dono) -> QWidget* { return new TFrmRelFichaPonto(dono); });
    TabelaTelas::registrar(QStringLiteral("TFrmRelJornadaPosicao"),
                           [](QWidget* dono) -> QWidget* { return new TFrmRelJornadaPosicao(dono); });
    TabelaTelas::registrar(QStringLiteral("TFrmRelJornadaMotorista"),
                           [](QWidget* dono) -> QWidget* { return new TFrmRelJornadaMotorista(dono); });
    TabelaTelas::registrar(QStringLiteral("TFrmRelBancoHoras"),
                           [](QWidget* dono) -> QWidget* { return new TFrmRelBancoHoras(dono); });
    TabelaTelas::registrar(QStringLiteral("TFrmRelDiariasTotal"),
                           [](QWidget* dono) -> QWidget* { return new TFrmRelDiariasTotal(dono); });
    TabelaTelas::registrar(QStringLiteral("TFrmRelDiarias"),
                           [](QWidget* dono) -> QWidget* { return new TFrmRelDiarias(dono); });
}
