#pragma once
// "Geração de jornada": rebuilds a driver's journey from the clicked position onward out of the
// grid's positions and terminal messages, lets the operator prune the proposal and inserts it.

#include "framework/uFFormPadrao.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>
#include <functional>

class DataSet;
class QPlainTextEdit;
class QPushButton;
class TGrade;

// One proposed event of the generator.
struct EventoProposto {
    int cdEvento = 0;
    QString dsEvento;    // name in CADASTRO_EVENTO, empty when none
    QDateTime dataIni;   // start
    QDateTime dataFim;   // the next event's start (its own start for the last one)
    QString tempoEvento; // duration text, hours beyond 24
    QString dsPosicao;   // place where it begins
    int cdVeiculo = 0;
};

// The proposal in memory (fdmJornada), kept ordered by start; events with the same start keep
// the order in which they were added.
class TTabelaJornada : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna {
        CD_EVENTO,
        DS_EVENTO,
        DATA_INI,
        DATA_FIM,
        TEMPO_EVENTO,
        DS_POSICAO,
        CD_VEICULO,
        CONTROLE,
        NColunas
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& pai = {}) const override {
        return pai.isValid() ? 0 : int(m_linhas.size());
    }
    int columnCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : NColunas; }
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

    static QString NomeCampo(int coluna);

    int RecordCount() const { return int(m_linhas.size()); }
    bool IsEmpty() const { return m_linhas.isEmpty(); }
    const EventoProposto& Linha(int i) const { return m_linhas[i]; }
    const QVector<EventoProposto>& Linhas() const { return m_linhas; }
    bool ContemEvento(int cdEvento) const;

    int Inserir(const EventoProposto& e); // returns the row it took
    void Remover(int linha);
    void Limpar();
    void DefinirFim(int linha, const QDateTime& fim, const QString& tempo);

private:
    QVector<EventoProposto> m_linhas;
};

class TFrmJornadaAutomatizada : public TFFormPadrao {
    Q_OBJECT
public:
    static inline const QString TextoJustificativaPadrao = QStringLiteral("Ajuste manual de jornada");

    explicit TFrmJornadaAutomatizada(QWidget* dono = nullptr);
    ~TFrmJornadaAutomatizada() override;

    // Set by the opener before the screen is shown.
    DataSet* fdqMovimento = nullptr; // positions and messages, on the clicked row
    int CdMotorista = 0;

    bool bSucesso = false;
    bool bCalculando = false;
    int EVENTO_PARADA = 7;  // client setting CD_EVENTO_PARADA (7 when the client has none)
    int MIN_GER_PARADA = 0; // client setting VL_TEMPO_GERA_PARADA, minutes

    TTabelaJornada* fdmJornada;
    TGrade* GGrid;
    QPlainTextEdit* memJustificativa;
    QPushButton* btnGerar;
    QPushButton* btnCancelar;

    // What the first show runs: memo preset, empty proposal, client settings, the walk.
    void FormShow();
    void LerParametrosCliente();
    void GeraEventosAutomaticos();
    // Adds a proposed event and recomputes the durations.
    void AdicionaEvento(int cdEvento, const QString& posicao, const QDateTime& inicio, int cdVeiculo);
    void ExcluiEvento(int linha);
    // Each event ends where the next one starts; the last one lasts zero.
    void CalculaTempos();

    void GGridDblClick(int linha, int coluna);
    void btnGerarClick();
    void btnCancelarClick();

    // Shows the screen modally; under test the hook runs with it shown instead.
    int Exibir();
    using GanchoExibir = std::function<void(TFrmJornadaAutomatizada&)>;
    static void DefinirGanchoExibir(GanchoExibir g);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void montarTela();
    QString NomeEvento(int cdEvento);
    void Gravar(const QDateTime& primeiro, const QDateTime& ultimo, const QString& justificativa);

    QHash<int, QString> m_nomesEventos;
    bool m_nomesLidos = false;
    bool m_preparado = false;
};
