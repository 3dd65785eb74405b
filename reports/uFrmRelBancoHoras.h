#pragma once
// "Relatório Banco de Horas": the drivers' hour-bank periods with debit, credit and balance, the
// days that moved the bank under the current period, and the statement per driver.
#include "reports/uFiltrosRelMotorista.h"
#include "reports/uFrmRelPadrao.h"

class QLineEdit;

class TFrmRelBancoHoras : public TFrmRelPadrao {
    Q_OBJECT
public:
    explicit TFrmRelBancoHoras(QWidget* dono = nullptr);
    ~TFrmRelBancoHoras() override;

    QLineEdit* edtMotorista;
    QLineEdit* edtSindicato;
    QLineEdit* edtGrupo;
    // Days with a bank movement of the current period (CD_BANCO_HORAS).
    DataSet* fdqDetalhe;
    DataSetModel* DSDetalhe;
    TGrade* GGridDetalhe;
    // Folder beside which "logo/logo.jpg" is written; empty: the program's folder.
    QString PastaLogo;

    static QString SQLBancoHoras();
    static QString SQLDetalhe();
    // "Extrato banco de horas": A4 portrait, one page group per driver.
    static DefinicaoRelatorio DefinicaoExtrato();

public slots:
    void btnBuscarClick() override;
    void btnImprimirClick() override;

private:
    void AbrirDetalhe();
    FiltrosMotorista FFiltros;
};
