#include "registries/uFrmCadReacao.h"

#include "framework/DataSet.h"
#include "framework/uCamposDB.h"
#include "registries/uFrmCadProcedimento.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString campoN(const char* prefixo, int n) {
    return QLatin1String(prefixo) + QString::number(n);
}
QString campoSufixo(const char* prefixo, int n) {
    return QLatin1String(prefixo) + TFrmCadReacao::Sufixo(n);
}

const QString SqlTipos = QStringLiteral(
    "SELECT CD_TP_RASTREADOR AS [Código], DS_TIPO AS CAMPO1 FROM CADASTRO_TIPO_RASTREADOR with (nolock)");
const QString SqlComandos = QStringLiteral(
    "SELECT CD_COMANDO AS [Código], NM_COMANDO AS CAMPO1 FROM CADASTRO_COMANDOS with (nolock)");

} // namespace

QString TFrmCadReacao::Sufixo(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------- record

TFrmCadReacaoFicha::TFrmCadReacaoFicha(TFrmCadPadrao* lista) : TFrmCadPadraoFicha(lista) {
    setWindowTitle(QStringLiteral("Reação"));
    DefinirCampos(
        {{.rotulo = QStringLiteral("Descrição"), .campo = QStringLiteral("DS_ACAO"), .largura = 400}});

    pgcAcoes = new QTabWidget(pnlCadastro);
    pgcAcoes->setObjectName(QStringLiteral("pgcAcoes"));
    auto* linhas = static_cast<QVBoxLayout*>(pnlCadastro->layout());
    linhas->insertWidget(linhas->count() - 1, pgcAcoes);
    QWidget* anterior = Controle(QStringLiteral("DS_ACAO"));
    setTabOrder(anterior, pgcAcoes);
    anterior = pgcAcoes;
    for (int n = 1; n <= TFrmCadReacao::Acoes; ++n) {
        pgcAcoes->addTab(montarAba(n), TFrmCadReacao::Sufixo(n));
        for (const char* c : {"TECNOLOGIA_", "DS_TIPO_", "NM_COMANDO_"}) {
            setTabOrder(anterior, ControleAba(campoSufixo(c, n)));
            anterior = ControleAba(campoSufixo(c, n));
        }
        for (const char* c : {"NR_MACRO", "NR_WHATSAPP", "DS_EMAIL", "DS_MENSAGEM"}) {
            setTabOrder(anterior, ControleAba(campoN(c, n)));
            anterior = ControleAba(campoN(c, n));
        }
        atualizarFiltros(n);
    }
    setTabOrder(anterior, btnGravar);
    setTabOrder(btnGravar, btnCancelar);
    pgcAcoes->setCurrentIndex(0);

    // The dependent lookups follow the slot's choices.
    if (DSCadastro)
        connect(DSCadastro, &DataSet::campoMudou, this, [this](int, int campo) {
            const QString nome = DSCadastro->Field(campo).nome.toUpper();
            for (const char* prefixo : {"CD_TECNOLOGIA", "CD_TP_RASTREADOR"})
                if (nome.startsWith(QLatin1String(prefixo))) {
                    bool ok = false;
                    const int n = nome.mid(int(qstrlen(prefixo))).toInt(&ok);
                    if (ok)
                        atualizarFiltros(n);
                }
        });
    // The row and its insert audit are written together.
    GravarEmTransacao = true;
}

QWidget* TFrmCadReacaoFicha::montarAba(int n) {
    auto* aba = new QWidget(pgcAcoes);
    aba->setObjectName(QStringLiteral("tbs") + TFrmCadReacao::Sufixo(n));
    auto* l = new QHBoxLayout(aba);
    l->setContentsMargins(12, 12, 12, 12);
    l->setSpacing(16);
    auto* coluna = new QVBoxLayout;
    coluna->setSpacing(2);
    l->addLayout(coluna);

    auto registrar = [&](QWidget* w, CampoDB* c, const QString& campo, const QString& rotulo,
                         QBoxLayout* destino) {
        c->Vincular(DSCadastro, campo);
        w->setObjectName(QStringLiteral("edt") + campo);
        auto* lbl = new QLabel(rotulo, aba);
        lbl->setBuddy(w);
        destino->addWidget(lbl);
        destino->addWidget(w);
        destino->addSpacing(6);
        FControlesAbas.insert(campo, w);
    };
    auto pesquisa = [&](const QString& campo, const QString& rotulo, const PesquisaCampo& p) {
        auto* e = new DBLookupEdit(aba);
        e->SetCampoChave(p.campoChave);
        e->SetPesquisa(p.sql, p.filtroPadrao, p.campoPesquisa);
        e->SetAbrirNoClique(p.abrirNoClique);
        e->setFixedWidth(300);
        e->installEventFilter(this); // Enter moves to the next field
        registrar(e, e, campo, rotulo, coluna);
    };
    auto texto = [&](const QString& campo, const QString& rotulo, int largura) {
        auto* e = new DBEdit(aba);
        e->setFixedWidth(largura);
        e->installEventFilter(this);
        registrar(e, e, campo, rotulo, coluna);
    };
    pesquisa(campoSufixo("TECNOLOGIA_", n), QStringLiteral("Tecnologia"),
             PesquisaTecnologia(campoN("CD_TECNOLOGIA", n)));
    pesquisa(campoSufixo("DS_TIPO_", n), QStringLiteral("Tipo Rastreador"),
             {.sql = SqlTipos,
              .campoPesquisa = QStringLiteral("DS_TIPO"),
              .campoChave = campoN("CD_TP_RASTREADOR", n),
              .abrirNoClique = true});
    pesquisa(campoSufixo("NM_COMANDO_", n), QStringLiteral("Comando"),
             {.sql = SqlComandos,
              .campoPesquisa = QStringLiteral("NM_COMANDO"),
              .campoChave = campoN("CD_COMANDO", n),
              .abrirNoClique = true});
    texto(campoN("NR_MACRO", n), QStringLiteral("Macro"), 100);
    texto(campoN("NR_WHATSAPP", n), QStringLiteral("WhatsApp"), 300);
    texto(campoN("DS_EMAIL", n), QStringLiteral("Email"), 300);
    coluna->addStretch();

    auto* lado = new QVBoxLayout;
    lado->setSpacing(2);
    l->addLayout(lado, 1);
    auto* memo = new DBMemo(aba);
    memo->setMinimumWidth(360);
    memo->setTabChangesFocus(true);
    registrar(memo, memo, campoN("DS_MENSAGEM", n), QStringLiteral("Mensagem"), lado);
    lado->setStretchFactor(memo, 1);
    return aba;
}

QWidget* TFrmCadReacaoFicha::ControleAba(const QString& campo) const {
    return FControlesAbas.value(campo.toUpper());
}

int TFrmCadReacaoFicha::codigo(const char* prefixo, int n) const {
    return DSCadastro ? DSCadastro->Valor(campoN(prefixo, n)).toInt() : 0;
}

QString TFrmCadReacaoFicha::FiltroTipoRastreador(int n) const {
    return QStringLiteral(" CD_TECNOLOGIA = %1").arg(codigo("CD_TECNOLOGIA", n));
}

QString TFrmCadReacaoFicha::FiltroComando(int n) const {
    return QStringLiteral(" CD_TECNOLOGIA = %1 and CD_TIPO_RASTREADOR = %2")
        .arg(codigo("CD_TECNOLOGIA", n))
        .arg(codigo("CD_TP_RASTREADOR", n));
}

void TFrmCadReacaoFicha::atualizarFiltros(int n) {
    if (auto* e = dynamic_cast<DBLookupEdit*>(ControleAba(campoSufixo("DS_TIPO_", n))))
        e->SetPesquisa(SqlTipos, FiltroTipoRastreador(n), e->CampoPesquisa());
    if (auto* e = dynamic_cast<DBLookupEdit*>(ControleAba(campoSufixo("NM_COMANDO_", n))))
        e->SetPesquisa(SqlComandos, FiltroComando(n), e->CampoPesquisa());
}

QString TFrmCadReacaoFicha::TextoAuditoriaInclusao() const {
    return QStringLiteral("Inseriu Reação: ") + DSCadastro->Texto(QStringLiteral("DS_ACAO"));
}

// ---------------------------------------------------------------- list

TFrmCadReacao::TFrmCadReacao(QWidget* dono) : TFrmCadPadrao(dono) {
    setWindowTitle(QStringLiteral("Cadastro Reação"));
    IdTela = TelaAuditoria;

    // Each slot's technology, command and tracker type get their descriptions by joins.
    QString colunas = QStringLiteral("SELECT R.*");
    QString juncoes;
    for (int n = 1; n <= Acoes; ++n) {
        const QString s = Sufixo(n);
        colunas += QStringLiteral(", T%1.DS_TECNOLOGIA AS TECNOLOGIA_%1, C%1.NM_COMANDO AS NM_COMANDO_%1, "
                                  "TR%1.DS_TIPO AS DS_TIPO_%1")
                       .arg(s);
        juncoes +=
            QStringLiteral(
                " LEFT JOIN CADASTRO_TECNOLOGIAS T%1 with (nolock) ON T%1.CD_TECNOLOGIA = R.CD_TECNOLOGIA%2"
                " LEFT JOIN CADASTRO_COMANDOS C%1 with (nolock) ON C%1.CD_COMANDO = R.CD_COMANDO%2"
                " LEFT JOIN CADASTRO_TIPO_RASTREADOR TR%1 with (nolock) ON TR%1.CD_TP_RASTREADOR = "
                "R.CD_TP_RASTREADOR%2")
                .arg(s)
                .arg(n);
    }
    fdqCadastro->SetSQL(colunas + QStringLiteral(" FROM CADASTRO_REACOES R with (nolock)") + juncoes +
                        QStringLiteral(" Where 1=1"));
    fdqCadastro->SetTabelaAtualizacao(QStringLiteral("CADASTRO_REACOES"), QStringLiteral("CD_REACAO"),
                                      QStringLiteral("R.CD_REACAO"));

    DataSet& ds = *fdqCadastro;
    ds.DefinirCampo(QStringLiteral("CD_REACAO")).Rotulo(QStringLiteral("Código"));
    ds.DefinirCampo(QStringLiteral("DS_ACAO")).Rotulo(QStringLiteral("Descrição")).Obrigatorio().Tamanho(50);
    for (int n = 1; n <= Acoes; ++n) {
        const QString s = Sufixo(n);
        ds.DefinirCampo(campoN("CD_TECNOLOGIA", n)).Rotulo(QStringLiteral("Tecnologia"));
        ds.DefinirCampo(campoN("CD_TP_RASTREADOR", n)).Rotulo(QStringLiteral("Tipo Rastreador"));
        ds.DefinirCampo(campoN("CD_COMANDO", n)).Rotulo(QStringLiteral("Comando"));
        ds.DefinirCampo(campoN("NR_MACRO", n)).Rotulo(QStringLiteral("Macro"));
        ds.DefinirCampo(campoN("DS_MENSAGEM", n)).Rotulo(QStringLiteral("Mensagem ") + s).Tamanho(255);
        ds.DefinirCampo(campoN("NR_WHATSAPP", n)).Rotulo(QStringLiteral("WhatsApp")).Tamanho(200);
        ds.DefinirCampo(campoN("DS_EMAIL", n)).Rotulo(QStringLiteral("Email")).Tamanho(200);
        ds.DefinirCampo(campoSufixo("TECNOLOGIA_", n)).Rotulo(QStringLiteral("Tecnologia")).Tamanho(35);
        ds.DefinirCampo(campoSufixo("NM_COMANDO_", n)).Rotulo(QStringLiteral("Comando")).Tamanho(150);
        ds.DefinirCampo(campoSufixo("DS_TIPO_", n)).Rotulo(QStringLiteral("Tipo Rastreador")).Tamanho(30);
    }
    DefinirFiltroCliente(QStringLiteral("R"));
    QVector<ColunaLista> lista{
        {.campo = QStringLiteral("DS_ACAO"), .legenda = QStringLiteral("Descrição"), .largura = 250}};
    for (int n = 1; n <= MensagensListadas; ++n)
        lista.push_back({.campo = campoN("DS_MENSAGEM", n),
                         .legenda = QStringLiteral("Mensagem ") + Sufixo(n),
                         .largura = 200});
    DefinirColunasLista(lista);
    FormCreate();
}

TFrmCadPadraoFicha* TFrmCadReacao::CriarFicha() {
    return new TFrmCadReacaoFicha(this);
}

QString TFrmCadReacao::TextoAuditoriaExclusao() const {
    return QStringLiteral("Excluiu a reação : ") + fdqCadastro->Texto(QStringLiteral("DS_ACAO"));
}
