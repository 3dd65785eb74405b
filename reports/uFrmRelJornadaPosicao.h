#pragma once
// "Relatório Eventos": the journey events of the period, each with its end (the driver's next
// event), duration, distance and origin.
#include "reports/uFrmRelPadrao.h"

class QLineEdit;

class TFrmRelJornadaPosicao : public TFrmRelPadrao {
    Q_OBJECT
public:
    explicit TFrmRelJornadaPosicao(QWidget* dono = nullptr);

    QLineEdit* edtMotorista;
    QLineEdit* edtVeiculo;
    QLineEdit* edtEvento;

    // The designed statement; the condition goes at "Where 1=1" of the inner selection.
    static QString SQLEventos();

public slots:
    void btnBuscarClick() override;
};
