#pragma once
// "Relatórios Diárias Total": one line per driver with the number of per-diem days of the period
// and the summed amounts.
#include "reports/uFiltrosRelMotorista.h"
#include "reports/uFrmRelPadrao.h"

class TFrmRelDiariasTotal : public TFrmRelPadrao {
    Q_OBJECT
public:
    explicit TFrmRelDiariasTotal(QWidget* dono = nullptr);

    QLineEdit* edtMotorista;
    QLineEdit* edtSindicato;
    QLineEdit* edtGrupo;

    static QString SQLDiariasTotal();

public slots:
    void btnBuscarClick() override;

private:
    FiltrosMotorista FFiltros;
};
