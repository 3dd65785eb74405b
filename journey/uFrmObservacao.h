#pragma once
// Free-text notes about one driver: listed by period, newest first, and added one at a time.
#include "framework/uFFormPadrao.h"
#include "journey/uJornadaComum.h"

#include <QString>
#include <functional>

class DBMemo;
class DataSet;
class DataSetModel;
class QDateTimeEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TGrade;

class TFrmObservacao : public TFFormPadrao {
    Q_OBJECT
public:
    explicit TFrmObservacao(QWidget* pai = nullptr);

    int CodMotorista = 0;
    QString sSQLObservacao; // the list statement as designed

    QDateTimeEdit* dtpIni = nullptr;
    QDateTimeEdit* dtpFim = nullptr;
    QToolButton* btnFiltroRapido = nullptr;
    QMenu* ppmFiltroRapido = nullptr;
    QPushButton* btnBuscar = nullptr;
    QPushButton* btnIncluir = nullptr;
    DataSet* fdqObservacao = nullptr;
    DataSetModel* DSObservacao = nullptr;
    TGrade* GGrid = nullptr;
    DBMemo* memObservacaoSelecionada = nullptr; // the selected note, read-only
    QWidget* pnlObservacao = nullptr;           // shown over the list while a note is written
    QPlainTextEdit* memObservacao = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnCancelar = nullptr;

    void AplicarFiltroRapido(FiltroRapido f);
    void btnBuscarClick(); // raises banco::ErroBanco when the list cannot be read
    void btnIncluirClick();
    void btnGravarClick();
    void btnCancelarClick();

    int Exibir();
    using GanchoExibir = std::function<void(TFrmObservacao&)>;
    static void DefinirGanchoExibir(GanchoExibir g);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void montarTela();
    void ajustarColunas();
    void posicionarPainel();
    QWidget* m_lista = nullptr;
};
