#pragma once
#include "framework/uFrmCadPadrao.h"
#include "framework/uFrmCadPadraoFicha.h"

#include <QDateTime>
#include <QVariant>

// One coupling of the history: a driver on a vehicle from DT_ENGATE to DT_DESENGATE (open while
// empty). An open coupling is the vehicle's current driver; saving keeps CADASTRO_VEICULOS in
// step, in the same transaction as the row.
class TFrmCadEngateFicha : public TFrmCadPadraoFicha {
    Q_OBJECT
public:
    explicit TFrmCadEngateFicha(TFrmCadPadrao* lista);
    void FormShow() override;
    void btnDtAtualClick();

    QVariant DtDesengateAnt; // DT_DESENGATE of the row when the screen opened
    QToolButton* btnDtAtual = nullptr;

protected:
    bool ValidarRegistro() override;
    bool DepoisDoPost(QString& erro) override;
    QString TextoAuditoriaInclusao() const override;

private:
    bool FNovo = false;
};
