#include "monitoring/uTelasMonitoramento.h"

#include "core/TabelaTelas.h"
#include "monitoring/uFrmDashboard.h"
#include "monitoring/uFrmGridMotoristas.h"

void RegistrarTelasMonitoramento() {
    TabelaTelas::registrar(QStringLiteral("TFrmGridMotoristas"),
                           [](QWidget* dono) -> QWidget* { return new TFrmGridMotoristas(dono); });
    // Opened by the main window after login.
    TabelaTelas::registrar(QStringLiteral("TFrmDashboard"),
                           [](QWidget* dono) -> QWidget* { return new TFrmDashboard(dono); });
}
