#pragma once
// "Jornada Motorista": one line per driver and day, with checks that pick the days breaking a
// rule.
#include "reports/uFrmRelPadrao.h"

class QCheckBox;
class QLineEdit;

class TFrmRelJornadaMotorista : public TFrmRelPadrao {
    Q_OBJECT
public:
    explicit TFrmRelJornadaMotorista(QWidget* dono = nullptr);

    QLineEdit* edtMotorista;
    QLineEdit* edtGrupo;
    QCheckBox* chkJornadaMaior;
    QLineEdit* edtJornadaMaior;
    QCheckBox* chkJornadaMenor;
    QLineEdit* edtJornadaMenor;
    QCheckBox* chkInterjornada;
    QCheckBox* chkRefeicao;
    QCheckBox* chkDirecaoContinua;

    static QString SQLJornadaMotorista();
    // Seconds of an "HH:mm" text; false when it is not a valid time.
    static bool SegundosDoHorario(const QString& texto, int& segundos);

public slots:
    void btnBuscarClick() override;
};
