#pragma once
// "Histórico de posições e mensagens": the tracker positions and terminal messages of one
// vehicle over a period, as the warehouse holds them, in time order.
#include "framework/uFFormPadrao.h"
#include "journey/uJornadaComum.h"

#include <QString>
#include <functional>

class DBMemo;
class DataSet;
class DataSetModel;
class QDateTimeEdit;
class QGroupBox;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class TGrade;

class TFrmPosMsg : public TFFormPadrao {
    Q_OBJECT
public:
    explicit TFrmPosMsg(QWidget* pai = nullptr);

    int CodVeiculo = 0;

    QDateTimeEdit* dtpIni = nullptr;
    QDateTimeEdit* dtpFim = nullptr;
    QToolButton* btnFiltroRapido = nullptr;
    QMenu* ppmFiltroRapido = nullptr;
    QGroupBox* rgListar = nullptr;
    QRadioButton* rbTodos = nullptr;
    QRadioButton* rbPosicoes = nullptr;
    QRadioButton* rbMensagens = nullptr;
    QPushButton* btnBuscar = nullptr;
    DataSet* fdqPosMsg = nullptr;
    DataSetModel* DSPosMsg = nullptr;
    TGrade* GGrid = nullptr;
    DBMemo* memMensagem = nullptr; // message of the current row, read-only

    // The statement of the chosen kind ("Listar"), parameters :INI and :FIM.
    QString ComandoPosMsg() const;
    // Raises banco::ErroBanco when the list cannot be read.
    void Buscar();
    // Buscar, showing a reading error.
    void btnBuscarClick();
    void AplicarFiltroRapido(FiltroRapido f);

    int Exibir();
    using GanchoExibir = std::function<void(TFrmPosMsg&)>;
    static void DefinirGanchoExibir(GanchoExibir g);

private:
    void montarTela();
    void ajustarColunas();
};
