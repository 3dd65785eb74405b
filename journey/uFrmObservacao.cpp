#include "journey/uFrmObservacao.h"

#include "core/TdConexao.h"
#include "core/banco/BancoDados.h"
#include "framework/DataSet.h"
#include "framework/DataSetModel.h"
#include "framework/uCamposDB.h"
#include "framework/uExibirDialogo.h"
#include "framework/uGrade.h"
#include "journey/uTelasJornada.h"
#include "lib/ui/uEstilo.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

TFrmObservacao::GanchoExibir& gancho() {
    static TFrmObservacao::GanchoExibir g;
    return g;
}

QPair<QDateTime, QDateTime> dias(const QDate& primeiro, const QDate& ultimo) {
    return {QDateTime(primeiro, QTime(0, 0, 0)), QDateTime(ultimo, QTime(23, 59, 59))};
}

QDateTimeEdit* seletor(QWidget* pai, const char* nome) {
    auto* d = new QDateTimeEdit(pai);
    d->setObjectName(QLatin1String(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    d->setCalendarPopup(true);
    return d;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    return b;
}

} // namespace

QString TextoFiltroRapido(FiltroRapido f) {
    switch (f) {
    case FiltroRapido::Hoje:
        return QStringLiteral("Hoje");
    case FiltroRapido::Ontem:
        return QStringLiteral("Ontem");
    case FiltroRapido::MesAtual:
        return QStringLiteral("Mês atual");
    case FiltroRapido::UltimoMes:
        return QStringLiteral("Último mês");
    }
    return {};
}

QPair<QDateTime, QDateTime> PeriodoFiltroRapido(FiltroRapido f, const QDateTime& agora) {
    const QDate hoje = agora.date();
    switch (f) {
    case FiltroRapido::Hoje:
        return dias(hoje, hoje);
    case FiltroRapido::Ontem: {
        const QDate ontem = agora.addSecs(-24 * 60 * 60).date();
        return dias(ontem, ontem);
    }
    case FiltroRapido::MesAtual: {
        const QDate primeiro(hoje.year(), hoje.month(), 1);
        return dias(primeiro, primeiro.addMonths(1).addDays(-1));
    }
    case FiltroRapido::UltimoMes: {
        const QDate primeiro = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
        return dias(primeiro, primeiro.addMonths(1).addDays(-1));
    }
    }
    return dias(hoje, hoje);
}

TFrmObservacao::TFrmObservacao(QWidget* pai) : TFFormPadrao(pai) {
    setObjectName(QStringLiteral("FrmObservacao"));
    setWindowTitle(QStringLiteral("Observações"));
    fdqObservacao = new DataSet(this);
    sSQLObservacao = QStringLiteral(
        "SELECT O.CD_OBSERVACAO, O.CD_MOTORISTA, O.VL_TIPO, O.DT_HORA, O.DS_OBSERVACAO, O.CD_USUARIO_CRIA, "
        "U.NM_NOME FROM OBSERVACAO_MOTORISTA O with (nolock) "
        "LEFT JOIN CADASTRO_USUARIOS U with (nolock) ON U.CD_USUARIO = O.CD_USUARIO_CRIA "
        "Where 1=1");
    fdqObservacao->SetSQL(sSQLObservacao);
    fdqObservacao->DefinirCampo(QStringLiteral("DT_HORA")).Rotulo(QStringLiteral("Data"));
    fdqObservacao->DefinirCampo(QStringLiteral("DS_OBSERVACAO"))
        .Rotulo(QStringLiteral("Observação"))
        .Tamanho(1000);
    fdqObservacao->DefinirCampo(QStringLiteral("NM_NOME")).Rotulo(QStringLiteral("Usuário"));
    DSObservacao = new DataSetModel(fdqObservacao, this);
    montarTela();
    AplicarFiltroRapido(FiltroRapido::Hoje);

    connect(btnBuscar, &QPushButton::clicked, this, [this] { btnBuscarClick(); });
    connect(btnIncluir, &QPushButton::clicked, this, [this] { btnIncluirClick(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(GGrid, &TGrade::linhaAtualAlterada, this, [this](int linha) {
        if (linha >= 0)
            fdqObservacao->SetRecNo(linha);
    });
    connect(fdqObservacao, &DataSet::recarregado, this, [this] { ajustarColunas(); });
}

void TFrmObservacao::montarTela() {
    resize(800, 500);
    auto* raiz = new QVBoxLayout(this);

    auto* filtro = new QHBoxLayout;
    dtpIni = seletor(this, "dtpIni");
    dtpFim = seletor(this, "dtpFim");
    btnFiltroRapido = new QToolButton(this);
    btnFiltroRapido->setObjectName(QStringLiteral("btnFiltroRapido"));
    btnFiltroRapido->setText(QStringLiteral("..."));
    btnFiltroRapido->setPopupMode(QToolButton::InstantPopup);
    ppmFiltroRapido = new QMenu(this);
    ppmFiltroRapido->setObjectName(QStringLiteral("ppmFiltroRapido"));
    for (FiltroRapido f :
         {FiltroRapido::Hoje, FiltroRapido::Ontem, FiltroRapido::MesAtual, FiltroRapido::UltimoMes})
        connect(ppmFiltroRapido->addAction(TextoFiltroRapido(f)), &QAction::triggered, this,
                [this, f] { AplicarFiltroRapido(f); });
    btnFiltroRapido->setMenu(ppmFiltroRapido);
    filtro->addWidget(new QLabel(QStringLiteral("Data Inicial"), this));
    filtro->addWidget(dtpIni);
    filtro->addWidget(new QLabel(QStringLiteral("Data Final"), this));
    filtro->addWidget(dtpFim);
    filtro->addWidget(btnFiltroRapido);
    filtro->addStretch();
    raiz->addLayout(filtro);

    auto* barra = new QHBoxLayout;
    btnBuscar = botao(this, "btnBuscar", QStringLiteral("Buscar"));
    btnIncluir = botao(this, "btnIncluir", QStringLiteral("Incluir"));
    barra->addWidget(btnBuscar);
    barra->addWidget(btnIncluir);
    barra->addStretch();
    raiz->addLayout(barra);

    m_lista = new QWidget(this);
    auto* l = new QVBoxLayout(m_lista);
    l->setContentsMargins(0, 0, 0, 0);
    GGrid = new TGrade(m_lista);
    GGrid->setObjectName(QStringLiteral("GGrid"));
    GGrid->setLinhaFiltroVisivel(false);
    GGrid->setRodapeVisivel(false);
    GGrid->setOrdenacaoHabilitada(false);
    GGrid->setModelo(DSObservacao);
    l->addWidget(GGrid, 1);
    memObservacaoSelecionada = new DBMemo(m_lista);
    memObservacaoSelecionada->setObjectName(QStringLiteral("memObservacaoSelecionada"));
    memObservacaoSelecionada->setReadOnly(true);
    memObservacaoSelecionada->setMaximumHeight(100);
    memObservacaoSelecionada->Vincular(fdqObservacao, QStringLiteral("DS_OBSERVACAO"));
    l->addWidget(memObservacaoSelecionada);
    raiz->addWidget(m_lista, 1);

    // Not in a layout: it covers the list while a note is written.
    pnlObservacao = new QWidget(this);
    pnlObservacao->setObjectName(QStringLiteral("pnlObservacao"));
    pnlObservacao->setAutoFillBackground(true);
    QPalette p = pnlObservacao->palette();
    p.setColor(QPalette::Window, Cores::cor(Cores::Branco));
    pnlObservacao->setPalette(p);
    auto* lp = new QVBoxLayout(pnlObservacao);
    lp->addWidget(new QLabel(QStringLiteral("Observação"), pnlObservacao));
    memObservacao = new QPlainTextEdit(pnlObservacao);
    memObservacao->setObjectName(QStringLiteral("memObservacao"));
    lp->addWidget(memObservacao, 1);
    auto* bp = new QHBoxLayout;
    bp->addStretch();
    btnGravar = botao(pnlObservacao, "btnGravar", QStringLiteral("Gravar"));
    btnCancelar = botao(pnlObservacao, "btnCancelar", QStringLiteral("Cancelar"));
    bp->addWidget(btnGravar);
    bp->addWidget(btnCancelar);
    lp->addLayout(bp);
    pnlObservacao->hide();
}

void TFrmObservacao::ajustarColunas() {
    for (int c = 0; c < GGrid->colunas(); ++c)
        GGrid->setVisivel(c, false);
    const struct {
        const char* campo;
        int largura;
    } colunas[] = {{"DT_HORA", 130}, {"DS_OBSERVACAO", 450}, {"NM_NOME", 150}};
    int posicao = 0;
    for (const auto& col : colunas) {
        const int c = GGrid->colunaPorCampo(QLatin1String(col.campo));
        if (c < 0)
            continue;
        GGrid->setVisivel(c, true);
        GGrid->setLargura(c, col.largura);
        GGrid->moverColuna(c, posicao++);
    }
    if (const int c = GGrid->colunaPorCampo(QStringLiteral("DT_HORA")); c >= 0)
        GGrid->setFormato(c, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

void TFrmObservacao::posicionarPainel() {
    if (m_lista)
        pnlObservacao->setGeometry(m_lista->geometry());
}

void TFrmObservacao::resizeEvent(QResizeEvent* e) {
    TFFormPadrao::resizeEvent(e);
    posicionarPainel();
}

void TFrmObservacao::AplicarFiltroRapido(FiltroRapido f) {
    const auto periodo = PeriodoFiltroRapido(f, QDateTime::currentDateTime());
    dtpIni->setDateTime(periodo.first);
    dtpFim->setDateTime(periodo.second);
}

void TFrmObservacao::btnBuscarClick() {
    const TdConexao* s = TdConexao::instancia();
    fdqObservacao->Close();
    fdqObservacao->SetSQL(sSQLObservacao);
    fdqObservacao->SetFiltro(
        QStringLiteral(" and O.DT_HORA between :DT_INI and :DT_FIM and O.CD_MOTORISTA = %1 "
                       "and O.CD_CLIENTE = %2")
            .arg(CodMotorista)
            .arg(s ? s->GetClienteID() : 0));
    fdqObservacao->SetOrdem(QStringLiteral(" Order By O.DT_HORA desc, O.CD_OBSERVACAO desc"));
    fdqObservacao->LimparParametros();
    fdqObservacao->SetParametro(QStringLiteral("DT_INI"), dtpIni->dateTime());
    fdqObservacao->SetParametro(QStringLiteral("DT_FIM"), dtpFim->dateTime());
    if (!fdqObservacao->Open())
        throw banco::ErroBanco(fdqObservacao->UltimoErro());
    if (!fdqObservacao->IsEmpty())
        GGrid->setLinhaAtual(fdqObservacao->RecNo());
}

void TFrmObservacao::btnIncluirClick() {
    memObservacao->clear();
    posicionarPainel();
    pnlObservacao->show();
    pnlObservacao->raise();
    memObservacao->setFocus();
}

void TFrmObservacao::btnGravarClick() {
    if (TdConexao* s = TdConexao::instancia())
        // A failed insert is swallowed; the list is searched again all the same.
        s->ExecutaComando(QStringLiteral("INSERT INTO OBSERVACAO_MOTORISTA (CD_MOTORISTA, VL_TIPO, DT_HORA, "
                                         "DS_OBSERVACAO, CD_USUARIO_CRIA, CD_CLIENTE) "
                                         "VALUES (%1, 1, GETDATE(), :DS_OBSERVACAO, %2, %3)")
                              .arg(CodMotorista)
                              .arg(s->GetLoginID())
                              .arg(s->GetClienteID()),
                          {{QStringLiteral("DS_OBSERVACAO"), memObservacao->toPlainText()}});
    pnlObservacao->hide();
    AplicarFiltroRapido(FiltroRapido::Hoje);
    btnBuscarClick();
}

void TFrmObservacao::btnCancelarClick() {
    pnlObservacao->hide();
}

int TFrmObservacao::Exibir() {
    return ExibirDialogo(*this, gancho());
}

void TFrmObservacao::DefinirGanchoExibir(GanchoExibir g) {
    gancho() = std::move(g);
}

void AbreObservacoes(int cdMotorista) {
    TFrmObservacao dlg;
    dlg.CodMotorista = cdMotorista;
    dlg.btnBuscarClick();
    dlg.Exibir();
}
