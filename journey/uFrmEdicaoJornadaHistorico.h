#pragma once
// The change history of one journey event, oldest first, with the selected row's justification.
#include "framework/uFFormPadrao.h"

#include <functional>

class DBMemo;
class DataSet;
class DataSetModel;
class QPushButton;
class TGrade;

class TFrmEdicaoJornadaHistorico : public TFFormPadrao {
    Q_OBJECT
public:
    explicit TFrmEdicaoJornadaHistorico(QWidget* pai = nullptr);

    DataSet* fdqHistorico = nullptr;
    DataSetModel* DSHistorico = nullptr;
    TGrade* GGrid = nullptr;
    DBMemo* memJustificativa = nullptr; // JUSTIFICATIVA of the selected row, read-only
    QPushButton* btnCancelar = nullptr;

    // Lists the history rows of the event (CD_JORNADA_POSICAO). Raises banco::ErroBanco.
    void Abrir(qint64 cdJornadaPosicao);
    void btnCancelarClick();

    int Exibir();
    using GanchoExibir = std::function<void(TFrmEdicaoJornadaHistorico&)>;
    static void DefinirGanchoExibir(GanchoExibir g);

private:
    void montarTela();
    void ajustarColunas();
    QString m_sqlOriginal;
};
