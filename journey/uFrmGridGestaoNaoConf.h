#pragma once
// "Não Conformidades": the client's infractions and alerts of a period with their treatment
// status. From a row the operator opens the driver's journey management grid or treats the
// driver's alerts.
#include "journey/uGradeGestao.h"

#include <QString>
#include <QVariantMap>

class DataSet;
class DataSetModel;
class QGroupBox;
class QRadioButton;

class TFrmGridGestaoNaoConf : public TGradeGestao {
    Q_OBJECT
public:
    static constexpr int IdTela = 35;

    explicit TFrmGridGestaoNaoConf(QWidget* dono = nullptr);

    QLineEdit* edtControle = nullptr; // a procedure control; tag 0 = all
    QGroupBox* rgStatus = nullptr;
    QRadioButton* rbTodos = nullptr;
    QRadioButton* rbAberto = nullptr;
    QRadioButton* rbTratado = nullptr;
    QRadioButton* rbBaixado = nullptr;
    DataSet* fdqNaoConf = nullptr;
    DataSetModel* DSNaoConf = nullptr;
    QMenu* ppmGrid = nullptr;
    QAction* mnuGestaoJornada = nullptr;
    QAction* mnuTratar = nullptr;
    QString sSQLOriginal; // the list's statement as designed ("Where 1=1")

    // The clauses and parameters of a search.
    TFiltroBusca FiltroBusca() const;
    // Stays on the same row when it is still listed. Raises banco::ErroBanco when the list
    // cannot be read.
    void Buscar();

    void btnBuscarClick(); // reading errors shown, the list closed
    // Enables the entries when a row is current.
    void ppmGridPopup();
    void mnuGestaoJornadaClick();
    void mnuTratarClick();

private:
    void ajustarColunas();
    int motoristaAtual() const; // -1 without a current row
};
