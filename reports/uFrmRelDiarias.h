#pragma once
// "Relatório Controle de Diárias": one line per driver and day with the per-diem amounts and
// their total; printed as the per-diem control sheet per driver.
#include "reports/uFiltrosRelMotorista.h"
#include "reports/uFrmRelPadrao.h"

class QCheckBox;

class TFrmRelDiarias : public TFrmRelPadrao {
    Q_OBJECT
public:
    explicit TFrmRelDiarias(QWidget* dono = nullptr);

    QLineEdit* edtMotorista;
    QLineEdit* edtSindicato;
    QLineEdit* edtGrupo;
    QCheckBox* chkDiariaComSaldo; // "Apenas diárias com saldo"
    QString PastaLogo;            // folder of "logo/logo.jpg"; empty: the program's folder

    static QString SQLDiarias();
    // "Controle de diárias": A4 portrait, one page group per driver, page totals.
    static DefinicaoRelatorio DefinicaoControle();

public slots:
    void btnBuscarClick() override;
    void btnImprimirClick() override;

private:
    FiltrosMotorista FFiltros;
};
