#pragma once
// The event dialog: inserts, corrects, excludes or restores one journey event with a written
// justification, its history rows and the recalculation request of the day, all in one
// transaction.
#include "framework/uFFormPadrao.h"
#include "journey/uTelasJornada.h"

#include <QDateTime>
#include <QString>
#include <functional>

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFrmEdicaoJornada : public TFFormPadrao {
    Q_OBJECT
public:
    explicit TFrmEdicaoJornada(QWidget* pai = nullptr);

    tpModo vTipModo = tAlteracao;
    int vCdEvento = 0;    // CD_JORNADA_POSICAO being changed; after an inclusion, the new key
    int vlEditadoAnt = 0; // VL_EDITADO before this change
    int vlEditado = 0;    // the state being written
    bool bSucesso = false;

    QLabel* lblTitulo = nullptr;       // the mode's caption
    QLineEdit* edtMotorista = nullptr; // text = name, tag = CD_MOTORISTA (always disabled)
    QLineEdit* edtVeiculo = nullptr;   // text = plate, tag = CD_VEICULO
    QLineEdit* edtEvento = nullptr;    // text = event name, tag = CD_EVENTO
    QDateTimeEdit* dtpIni = nullptr;
    QPlainTextEdit* memJustificativa = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnCancelar = nullptr;

    // "Correção de evento", "Exclusão de evento", "Inclusão de evento", "Restauração de evento".
    static QString CaptionModo(tpModo modo);
    // VL_EDITADO and history kind each mode writes: 2, 3, 1, 4.
    static int EstadoModo(tpModo modo);

    // Fills and enables the fields for the mode (what AbreEdicaoEvento does before showing).
    void Preparar(int cdEvento, int editadoAnt, tpModo modo, const QString& dsMotorista,
                  const QString& dsPlaca, const QString& dsEvento, int cdMotorista, int cdVeiculo,
                  int cdEvento_, const QDateTime& dtInicio, bool escolherEvento);

    void btnGravarClick();
    void btnCancelarClick();
    void edtVeiculoPesquisa(int key);
    void edtEventoPesquisa(int key);
    void edtMotoristaPesquisa(int key);

    // Shows the dialog modally; under test the hook runs with the dialog shown instead.
    int Exibir();
    using GanchoExibir = std::function<void(TFrmEdicaoJornada&)>;
    static void DefinirGanchoExibir(GanchoExibir g);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montarTela();
    bool validar();
    void gravar(); // raises banco::ErroBanco; everything or nothing
    int inserirEvento(int cdEvento, const QString& inicioSQL);
    bool campoAvancaComEnter(QObject* o) const;
};
