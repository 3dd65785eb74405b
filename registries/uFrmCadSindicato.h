#pragma once
#include "framework/uFrmCadPadrao.h"
#include "framework/uFrmCadPadraoFicha.h"

#include <QHash>
#include <QString>
#include <QVector>

class CampoDB;
class DBCheckBox;
class QBoxLayout;
class QDateEdit;
class QHBoxLayout;
class QGroupBox;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TGrade;
class TSubListaFicha;

// Unions of the session client and their labour rules, CADASTRO_SINDICATO. The record screen
// of an existing union also keeps its work events (EVENTO_TRABALHO) and hour-bank periods
// (CADASTRO_PERIODO_BH), written as soon as they are added or removed.
class TFrmCadSindicatoFicha : public TFrmCadPadraoFicha {
    Q_OBJECT
public:
    explicit TFrmCadSindicatoFicha(TFrmCadPadrao* lista);
    ~TFrmCadSindicatoFicha() override;

    QTabWidget* pgcSindicato = nullptr;
    QWidget* tbsHoras = nullptr;
    QWidget* tbsIntrajornada = nullptr;
    QWidget* tbsInterjornada = nullptr;
    QWidget* tbsDSR = nullptr;
    QWidget* tbsDiarias = nullptr;
    QWidget* tbsGeral = nullptr;
    QWidget* tbsBancoHoras = nullptr;
    QWidget* tbsAutomacoes = nullptr;

    QWidget* pnlTrabalho = nullptr;
    QLineEdit* edtTrabalho = nullptr; // plain lookup edit; the chosen event is its tag
    QToolButton* btnAddTrabalho = nullptr;
    TGrade* grdTrabalho = nullptr;
    QWidget* pnlPeriodoBH = nullptr;
    QDateEdit* dtpIniP = nullptr;
    QDateEdit* dtpFimP = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    TGrade* dbgPeriodoBH = nullptr;
    DBCheckBox* chkEsperaComoTrabalho = nullptr;
    DBCheckBox* chkEsperaZerada = nullptr;

    DataSet* fdqTrabalho() const;
    DataSet* fdqPeriodoBH() const;
    int CodigoSindicato() const;
    // The lookup's fixed condition: events that are not the system's own and are neither work
    // nor waiting for this union yet.
    QString FiltroPesquisaTrabalho() const;
    // The data-aware control of a tab's field (the first one when a field has two).
    QWidget* ControleAba(const QString& campo) const;

    void FormShow() override;
    void btnGravarClick() override;
    void btnCancelarClick() override;
    void chkEsperaComoTrabalhoClick();
    void btnAddTrabalhoClick();
    void SpeedButton1Click();
    void RemoverTrabalho(int linha);
    void RemoverPeriodo(int linha);

protected:
    QString TextoAuditoriaInclusao() const override;

private:
    // One piece of a line of a tab: a text, or a field with its control.
    enum class Peca { Texto, Numero, Real, Decimal, Moeda, Hora, HoraSegundos, Check };
    struct Parte {
        Peca peca = Peca::Texto;
        QString texto{}; // the text, or the check box's caption
        QString campo{};
        int largura = 60;
        bool oculto = false;
    };
    static Parte T(const QString& texto) { return {.texto = texto}; }
    static Parte N(const QString& campo, int largura = 60) {
        return {.peca = Peca::Numero, .campo = campo, .largura = largura};
    }

    QWidget* criar(const Parte& p, QWidget* pai);
    QHBoxLayout* linha(QBoxLayout* destino, QWidget* pai, const QVector<Parte>& partes);
    QGroupBox* grupo(QBoxLayout* destino, QWidget* pai, const QString& titulo);
    QWidget* novaAba(const QString& titulo, QBoxLayout*& corpo);

    void montarHoras();
    void montarFaixas(QBoxLayout* destino, QWidget* pai);
    void montarIntrajornada();
    void montarInterjornada();
    void montarDSR();
    void montarDiarias();
    void montarGeral();
    void montarBancoHoras();
    void montarAutomacoes();
    void abrirSubListas();

    TSubListaFicha* FTrabalho = nullptr;
    TSubListaFicha* FPeriodos = nullptr;
    QVector<CampoDB*> FCamposAbas;
    QHash<QString, QWidget*> FControlesAbas;
};

class TFrmCadSindicato : public TFrmCadPadrao {
    Q_OBJECT
public:
    static constexpr int TelaAuditoria = 3;
    explicit TFrmCadSindicato(QWidget* dono = nullptr);

protected:
    TFrmCadPadraoFicha* CriarFicha() override;
    // Session client, active, and the new union's rule defaults.
    void PreencherPadroes() override;
    QString TextoAuditoriaExclusao() const override;
};
