#include "registries/uFrmCadJornadaPadrao.h"

#include "core/uFrmIcones.h"
#include "framework/DataSet.h"
#include "framework/DataSetModel.h"
#include "framework/uCamposDB.h"
#include "framework/uFPadraoPesquisaIndividual.h"
#include "framework/uGrade.h"
#include "lib/ui/uDialogos.h"
#include "lib/ui/uEstilo.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString CampoExcluir = QStringLiteral("EXCLUIR");
} // namespace

// ---------------------------------------------------------------- record

TFrmCadJornadaPadraoFicha::TFrmCadJornadaPadraoFicha(TFrmCadPadrao* lista) : TFrmCadPadraoFicha(lista) {
    setWindowTitle(QStringLiteral("Jornada Padrão"));
    DefinirCampos({
        {.rotulo = QStringLiteral("Descrição"), .campo = QStringLiteral("DS_PADRAO"), .largura = 300},
        {.rotulo = QStringLiteral("Justificativa Padrão"),
         .campo = QStringLiteral("DS_JUSTIFICATIVA"),
         .tipo = TipoControle::Memo,
         .largura = 400,
         .novaLinha = true},
        {.rotulo = QStringLiteral("Ativo"),
         .campo = QStringLiteral("VL_ATIVO"),
         .tipo = TipoControle::Check,
         .novaLinha = true},
    });
    // The delete column carries the icon's name.
    sSQLEventos = QStringLiteral(
        "SELECT PE.CD_PADRAO_EVENTO, PE.CD_PADRAO, PE.CD_EVENTO, E.DS_EVENTO, PE.HORA_INI, PE.HORA_FIM, "
        "'trash' AS EXCLUIR "
        "FROM CADASTRO_JORNADA_PADRAO_EVENTOS PE with (nolock) "
        "LEFT JOIN CADASTRO_EVENTO E with (nolock) ON E.CD_EVENTO = PE.CD_EVENTO "
        "Where 1=1 Order By PE.HORA_INI, PE.HORA_FIM");
    montarEventos();
}

TFrmCadJornadaPadraoFicha::~TFrmCadJornadaPadraoFicha() {
    fdqEventos->Close();
}

void TFrmCadJornadaPadraoFicha::montarEventos() {
    fdqEventos = new DataSet(this);
    fdqEventos->SetTabelaAtualizacao(QStringLiteral("CADASTRO_JORNADA_PADRAO_EVENTOS"),
                                     QStringLiteral("CD_PADRAO_EVENTO"),
                                     QStringLiteral("PE.CD_PADRAO_EVENTO"));
    fdqEventos->DefinirCampo(QStringLiteral("DS_EVENTO")).Rotulo(QStringLiteral("Evento"));
    fdqEventos->DefinirCampo(QStringLiteral("HORA_INI")).Rotulo(QStringLiteral("Hora Início"));
    fdqEventos->DefinirCampo(QStringLiteral("HORA_FIM")).Rotulo(QStringLiteral("Hora Fim"));
    fdqEventos->DefinirCampo(CampoExcluir).Rotulo(QString());
    dsEventos = new DataSetModel(fdqEventos, this);

    auto* linhas = static_cast<QVBoxLayout*>(pnlCadastro->layout());
    pnlEventos = new QWidget(pnlCadastro);
    pnlEventos->setObjectName(QStringLiteral("pnlEventos"));
    auto* l = new QVBoxLayout(pnlEventos);
    l->setContentsMargins(0, 0, 0, 0);

    auto* barra = new QHBoxLayout;
    auto bloco = [&](const QString& rotulo, QWidget* w) {
        auto* b = new QVBoxLayout;
        b->setSpacing(2);
        auto* lbl = new QLabel(rotulo, pnlEventos);
        lbl->setBuddy(w);
        b->addWidget(lbl);
        b->addWidget(w);
        barra->addLayout(b);
    };
    edtEvento = new QLineEdit(pnlEventos);
    edtEvento->setObjectName(QStringLiteral("edtEvento"));
    edtEvento->setFixedWidth(250);
    edtEvento->installEventFilter(this);
    bloco(QStringLiteral("Evento"), edtEvento);
    const QString mascara = ConverterMascara(MascaraHora).mascaraQt;
    auto hora = [&](const QString& nome) {
        auto* e = new QLineEdit(pnlEventos);
        e->setObjectName(nome);
        e->setInputMask(mascara);
        e->setText(HoraInicial);
        e->setFixedWidth(80);
        return e;
    };
    edtHoraIni = hora(QStringLiteral("edtHoraIni"));
    bloco(QStringLiteral("Hora Início"), edtHoraIni);
    edtHoraFim = hora(QStringLiteral("edtHoraFim"));
    bloco(QStringLiteral("Hora Fim"), edtHoraFim);
    btnAdicionar = new QToolButton(pnlEventos);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    btnAdicionar->setText(QStringLiteral("Adicionar"));
    btnAdicionar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnAdicionar->setIcon(TFrmIcones::instancia().Icone(QStringLiteral("plus")));
    btnAdicionar->setAutoRaise(true);
    barra->addWidget(btnAdicionar, 0, Qt::AlignBottom);
    barra->addStretch();
    l->addLayout(barra);

    grdEventos = new TGrade(pnlEventos);
    grdEventos->setObjectName(QStringLiteral("grdEventos"));
    grdEventos->setLinhaFiltroVisivel(false);
    grdEventos->setOrdenacaoHabilitada(false);
    grdEventos->setModelo(dsEventos);
    grdEventos->setMinimumHeight(200);
    // The delete cell keeps the panel colour under its icon.
    grdEventos->setPintorCelula([this](int, int coluna, TEstiloCelula& e) {
        if (coluna == grdEventos->colunaPorCampo(CampoExcluir))
            e.fundo = Cores::cor(Cores::Painel);
    });
    l->addWidget(grdEventos);
    linhas->insertWidget(linhas->count() - 1, pnlEventos, 1);

    setTabOrder(edtEvento, edtHoraIni);
    setTabOrder(edtHoraIni, edtHoraFim);
    setTabOrder(edtHoraFim, btnAdicionar);

    connect(btnAdicionar, &QToolButton::clicked, this, [this] { btnAdicionarClick(); });
    connect(grdEventos, &TGrade::cliqueCelula, this, [this](int linha, int coluna) {
        if (coluna == grdEventos->colunaPorCampo(CampoExcluir))
            RemoverEvento(linha);
    });
    connect(fdqEventos, &DataSet::recarregado, this, [this] {
        for (const char* oculto : {"CD_PADRAO_EVENTO", "CD_PADRAO", "CD_EVENTO"})
            grdEventos->setVisivel(grdEventos->colunaPorCampo(QLatin1String(oculto)), false);
        grdEventos->setLargura(grdEventos->colunaPorCampo(QStringLiteral("DS_EVENTO")), 250);
        const int excluir = grdEventos->colunaPorCampo(CampoExcluir);
        if (excluir < 0)
            return;
        grdEventos->setDesenho(excluir, DesenhoColuna::Icone);
        grdEventos->setLargura(excluir, 30);
    });
}

int TFrmCadJornadaPadraoFicha::CodigoPadrao() const {
    return DSCadastro ? DSCadastro->Valor(QStringLiteral("CD_PADRAO")).toInt() : 0;
}

QString TFrmCadJornadaPadraoFicha::SqlPesquisaEvento() {
    return QStringLiteral(
        "SELECT CD_EVENTO AS [Código], DS_EVENTO AS CAMPO1 FROM CADASTRO_EVENTO with (nolock)");
}

QTime TFrmCadJornadaPadraoFicha::HoraDigitada(const QLineEdit* edit) {
    if (!edit->hasAcceptableInput())
        return {};
    const QString t = edit->text().trimmed();
    for (const char* f : {"HH:mm:ss", "H:mm:ss"}) {
        const QTime h = QTime::fromString(t, QLatin1String(f));
        if (h.isValid())
            return h;
    }
    return {};
}

void TFrmCadJornadaPadraoFicha::FormShow() {
    // Events need the template's code: a new template is saved first and then edited.
    const bool novo = !DSCadastro || DSCadastro->State() == DataSet::dsInsert;
    pnlEventos->setVisible(!novo);
    if (!novo)
        abrirEventos();
    TFrmCadPadraoFicha::FormShow();
}

void TFrmCadJornadaPadraoFicha::abrirEventos() {
    fdqEventos->SetSQL(
        QString(sSQLEventos)
            .replace(QStringLiteral("1=1"), QStringLiteral(" PE.CD_PADRAO = %1").arg(CodigoPadrao())));
    fdqEventos->Open();
}

bool TFrmCadJornadaPadraoFicha::horaValida(QLineEdit* edit, QTime& hora) {
    hora = HoraDigitada(edit);
    if (hora.isValid())
        return true;
    TDialogos::DlgAlerta(QStringLiteral("Horário inválido!"));
    edit->setFocus();
    return false;
}

void TFrmCadJornadaPadraoFicha::btnAdicionarClick() {
    const int evento = TagEdit(edtEvento);
    if (evento <= 0 || CodigoPadrao() <= 0 || !fdqEventos->Active())
        return;
    QTime ini, fim;
    if (!horaValida(edtHoraIni, ini) || !horaValida(edtHoraFim, fim))
        return;
    bool ok = fdqEventos->Append();
    ok = ok && fdqEventos->SetValor(QStringLiteral("CD_PADRAO"), CodigoPadrao()) &&
         fdqEventos->SetValor(QStringLiteral("CD_EVENTO"), evento) &&
         fdqEventos->SetValor(QStringLiteral("HORA_INI"), ini) &&
         fdqEventos->SetValor(QStringLiteral("HORA_FIM"), fim) && fdqEventos->Post();
    if (!ok) {
        const QString erro = fdqEventos->UltimoErro();
        fdqEventos->Cancel();
        TDialogos::DlgErro(erro);
    }
    // Reopened so that the new row takes its place in time order; the entry stays for the next one.
    abrirEventos();
}

void TFrmCadJornadaPadraoFicha::RemoverEvento(int linha) {
    if (linha < 0 || linha >= fdqEventos->RecordCount() || fdqEventos->Editando())
        return;
    if (!TDialogos::DlgQuestao(QStringLiteral("Deseja remover o Evento?")))
        return;
    if (!fdqEventos->SetRecNo(linha) || !fdqEventos->Delete())
        TDialogos::DlgErro(fdqEventos->UltimoErro());
}

void TFrmCadJornadaPadraoFicha::btnCancelarClick() {
    fdqEventos->Close();
    TFrmCadPadraoFicha::btnCancelarClick();
}

bool TFrmCadJornadaPadraoFicha::eventFilter(QObject* o, QEvent* e) {
    if (o == edtEvento) {
        if (e->type() == QEvent::KeyRelease)
            TFPadraoPesquisaIndividual::PesquisarGenerico(
                SqlPesquisaEvento(), edtEvento, QStringLiteral(" 1=1 "), static_cast<QKeyEvent*>(e)->key(),
                QStringLiteral("DS_EVENTO"));
        else if (e->type() == QEvent::MouseButtonRelease)
            TFPadraoPesquisaIndividual::PesquisarGenerico(
                SqlPesquisaEvento(), edtEvento, QStringLiteral(" 1=1 "), 0, QStringLiteral("DS_EVENTO"));
        return false;
    }
    return TFrmCadPadraoFicha::eventFilter(o, e);
}

QString TFrmCadJornadaPadraoFicha::TextoAuditoriaInclusao() const {
    return QStringLiteral("Inseriu jornada padrão: ") + DSCadastro->Texto(QStringLiteral("DS_PADRAO"));
}

// ---------------------------------------------------------------- list

TFrmCadJornadaPadrao::TFrmCadJornadaPadrao(QWidget* dono) : TFrmCadPadrao(dono) {
    setWindowTitle(QStringLiteral("Jornada Padrão"));
    IdTela = TelaAuditoria;
    fdqCadastro->SetSQL(
        QStringLiteral("SELECT J.CD_PADRAO, J.DS_PADRAO, J.DS_JUSTIFICATIVA, J.VL_ATIVO, J.CD_CLIENTE, "
                       "CASE WHEN J.VL_ATIVO = 1 THEN 'Sim' ELSE 'Não' END AS ATIVO "
                       "FROM CADASTRO_JORNADA_PADRAO J with (nolock) Where 1=1"));
    fdqCadastro->SetTabelaAtualizacao(QStringLiteral("CADASTRO_JORNADA_PADRAO"), QStringLiteral("CD_PADRAO"),
                                      QStringLiteral("J.CD_PADRAO"));
    fdqCadastro->DefinirCampo(QStringLiteral("CD_PADRAO")).Rotulo(QStringLiteral("Código"));
    fdqCadastro->DefinirCampo(QStringLiteral("DS_PADRAO"))
        .Rotulo(QStringLiteral("Descrição"))
        .Obrigatorio()
        .Tamanho(30);
    fdqCadastro->DefinirCampo(QStringLiteral("DS_JUSTIFICATIVA"))
        .Rotulo(QStringLiteral("Justificativa Padrão"))
        .Tamanho(100);
    fdqCadastro->DefinirCampo(QStringLiteral("VL_ATIVO")).Rotulo(QStringLiteral("Ativo"));
    fdqCadastro->DefinirCampo(QStringLiteral("ATIVO")).Rotulo(QStringLiteral("Ativo")).Tamanho(3);
    DefinirFiltroCliente(QStringLiteral("J"));
    DefinirColunasLista({
        {.campo = QStringLiteral("DS_PADRAO"), .legenda = QStringLiteral("Descrição"), .largura = 250},
        {.campo = QStringLiteral("DS_JUSTIFICATIVA"),
         .legenda = QStringLiteral("Justificativa"),
         .largura = 400},
        {.campo = QStringLiteral("ATIVO"), .legenda = QStringLiteral("Ativo"), .largura = 60},
    });
    FormCreate();
}

TFrmCadPadraoFicha* TFrmCadJornadaPadrao::CriarFicha() {
    return new TFrmCadJornadaPadraoFicha(this);
}

QString TFrmCadJornadaPadrao::TextoAuditoriaExclusao() const {
    return QStringLiteral("Excluiu a jornada padrão : ") + fdqCadastro->Texto(QStringLiteral("DS_PADRAO"));
}
