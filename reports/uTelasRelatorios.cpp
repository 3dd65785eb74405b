#include "reports/uTelasRelatorios.h"

#include "core/TabelaTelas.h"
#include "reports/uFrmRelFichaPonto.h"

void RegistrarTelasRelatorios() {
    TabelaTelas::registrar(QStringLiteral("TFrmRelFichaPonto"),
                           [](QWidget* dono) -> QWidget* { return new TFrmRelFichaPonto(dono); });
}
