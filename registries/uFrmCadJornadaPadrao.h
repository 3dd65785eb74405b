#pragma once
#include "framework/uFrmCadPadrao.h"
#include "framework/uFrmCadPadraoFicha.h"

#include <QTime>

class DataSet;
class DataSetModel;
class QLabel;
class QLineEdit;
class QToolButton;
class TGrade;
class TSubListaFicha;

// Standard journeys of the session client, CADASTRO_JORNADA_PADRAO. The record screen of an
// existing template lists, adds and removes its events (CADASTRO_JORNADA_PADRAO_EVENTOS),
// written at once; "Gravar" and "Cancelar" act on the template's own fields only.
class TFrmCadJornadaPadraoFicha : public TFrmCadPadraoFicha {
    Q_OBJECT
public:
    static inline const QString MascaraHora = QStringLiteral("!90:00:00;1;_");
    static inline const QString HoraInicial = QStringLiteral("00:00:00");

    explicit TFrmCadJornadaPadraoFicha(TFrmCadPadrao* lista);
    ~TFrmCadJornadaPadraoFicha() override;

    QString sSQLEventos; // the events list's statement; opening replaces its "1=1"
    DataSet* fdqEventos = nullptr;
    DataSetModel* dsEventos = nullptr;
    QWidget* pnlEventos = nullptr;
    QLineEdit* edtEvento = nullptr; // plain lookup edit; the chosen code is its tag
    QLineEdit* edtHoraIni = nullptr;
    QLineEdit* edtHoraFim = nullptr;
    QToolButton* btnAdicionar = nullptr;
    TGrade* grdEventos = nullptr;

    int CodigoPadrao() const;
    // The time of a masked time edit; invalid when incomplete or out of range.
    static QTime HoraDigitada(const QLineEdit* edit);

    void FormShow() override;
    void btnAdicionarClick();
    void RemoverEvento(int linha); // the "Excluir" cell of a row
    void btnCancelarClick() override;

protected:
    QString TextoAuditoriaInclusao() const override;

private:
    void montarEventos();
    void abrirEventos();
    bool horaValida(QLineEdit* edit, QTime& hora);

    TSubListaFicha* FEventos = nullptr;
};

class TFrmCadJornadaPadrao : public TFrmCadPadrao {
    Q_OBJECT
public:
    static constexpr int TelaAuditoria = 33;
    explicit TFrmCadJornadaPadrao(QWidget* dono = nullptr);

protected:
    TFrmCadPadraoFicha* CriarFicha() override;
    QString TextoAuditoriaExclusao() const override;
};
