#include "monitoring/uFrmDashboard.h"

#include "core/TdConexao.h"
#include "core/banco/BancoDados.h"
#include "core/banco/Consulta.h"
#include "core/uAplicacao.h"
#include "lib/uLibJornada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <optional>

namespace {

const QString ArquivoModelo = QStringLiteral("index_padrao.html");
const QString ArquivoPagina = QStringLiteral("index.html");
const QString SemEvento = QStringLiteral("Não Informado");

// Date bounds from the server's clock.
#define DASH_HOJE "CAST(GETDATE() AS DATE)"
#define DASH_INICIO_MES "DATEADD(DAY, 1 - DAY(GETDATE()), " DASH_HOJE ")"

// Drivers on a journey now.
#define DASH_EM_JORNADA "G.CD_MOTORISTA IN (SELECT VJ.CD_MOTORISTA FROM VW_MOTORISTA_JORNADA VJ)"

const QString SqlAtivos = QStringLiteral(
    "SELECT COUNT(*) FROM GRID_MOTORISTAS G with (nolock) WHERE G.CD_CLIENTE = %1 AND " DASH_EM_JORNADA);

const QString SqlExtraMes =
    QStringLiteral("SELECT ISNULL(SUM(CAST(J.VL_TEMPO_EXTRA AS BIGINT)), 0) / 60 / 60 "
                   "FROM JORNADA_MOTORISTA J with (nolock) "
                   "WHERE J.CD_CLIENTE = %1 AND J.CD_VEICULO <> 0 AND J.DT_JORNADA >= " DASH_INICIO_MES " "
                   "AND J.DT_JORNADA < DATEADD(MONTH, 1, " DASH_INICIO_MES ")");

// Open occurrences of today of one kind (%2: 2 alerts, 1 non-conformities).
#define DASH_ABERTAS_HOJE                                                                                    \
    "O.CD_CLIENTE = %1 AND O.VL_TIPO = %2 AND O.VL_STATUS_OCORRENCIA = 0 AND O.DT_HORA >= " DASH_HOJE " "    \
    "AND O.DT_HORA < DATEADD(DAY, 1, " DASH_HOJE ")"

const QString SqlAbertasDia =
    QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS_MOTORISTA O with (nolock) WHERE " DASH_ABERTAS_HOJE);

const QString SqlStatusMot =
    QStringLiteral("SELECT E.DS_EVENTO, COUNT(*) AS QTD FROM GRID_MOTORISTAS G with (nolock) "
                   "LEFT JOIN CADASTRO_EVENTO E with (nolock) ON E.CD_EVENTO = G.CD_EVENTO_ATUAL "
                   "WHERE G.CD_CLIENTE = %1 AND " DASH_EM_JORNADA
                   " GROUP BY E.DS_EVENTO ORDER BY COUNT(*) DESC, E.DS_EVENTO");

const QString SqlStatusOcorrencia = QStringLiteral(
    "SELECT C.DS_CONTROLE, COUNT(*) AS QTD FROM OCORRENCIAS_MOTORISTA O with (nolock) "
    "LEFT JOIN CADASTRO_CONTROLES C with (nolock) ON C.CD_CONTROLE = O.CD_CONTROLE "
    "WHERE " DASH_ABERTAS_HOJE " GROUP BY C.DS_CONTROLE ORDER BY COUNT(*) DESC, C.DS_CONTROLE");

// Whole hours per day of the month; "parado" is work less driving.
const QString SqlHorasDia = QStringLiteral(
    "SELECT DAY(J.DT_JORNADA) AS DIA, "
    "ISNULL(SUM(CAST(J.VL_TEMPO_DIRECAO AS BIGINT)), 0) / 60 / 60 AS DIRECAO, "
    "ISNULL(SUM(CAST(ISNULL(J.VL_TEMPO_TRABALHO, 0) - ISNULL(J.VL_TEMPO_DIRECAO, 0) AS BIGINT)), 0) "
    "/ 60 / 60 AS PARADO, "
    "ISNULL(SUM(CAST(J.VL_TEMPO_TRABALHO AS BIGINT)), 0) / 60 / 60 AS TRABALHO, "
    "ISNULL(SUM(CAST(J.VL_TEMPO_EXTRA AS BIGINT)), 0) / 60 / 60 AS EXTRA "
    "FROM JORNADA_MOTORISTA J with (nolock) "
    "WHERE J.CD_CLIENTE = %1 AND J.CD_VEICULO <> 0 AND J.DT_JORNADA >= " DASH_INICIO_MES " "
    "AND J.DT_JORNADA < DATEADD(MONTH, 1, " DASH_INICIO_MES ") "
    "GROUP BY J.DT_JORNADA ORDER BY J.DT_JORNADA");

// The month's calendar up to today against the open non-conformities of each date; the range on
// DT_HORA only lets the index serve the join.
const QString SqlNCDia =
    QStringLiteral("SELECT DAY(CAL.Data) AS DIA, COUNT(*) AS QTD "
                   "FROM dbo.GeraCalendarioData(" DASH_INICIO_MES ", GETDATE()) CAL "
                   "INNER JOIN OCORRENCIAS_MOTORISTA O with (nolock) ON CAST(O.DT_HORA AS DATE) = CAL.Data "
                   "WHERE O.CD_CLIENTE = %1 AND O.VL_TIPO = 1 AND O.VL_STATUS_OCORRENCIA = 0 "
                   "AND O.DT_HORA >= " DASH_INICIO_MES " AND O.DT_HORA < DATEADD(DAY, 1, " DASH_HOJE ") "
                   "GROUP BY CAL.Data ORDER BY CAL.Data");

constexpr int TipoNaoConformidade = 1;
constexpr int TipoAlerta = 2;

// Rows of a query, every column; nullopt when it failed.
std::optional<QVector<QVector<QVariant>>> ler(banco::BancoDados& b, const QString& sql) {
    banco::Consulta q(b);
    if (!q.executar(sql))
        return std::nullopt;
    QVector<QVector<QVariant>> linhas;
    while (q.proximo()) {
        QVector<QVariant> l;
        for (int i = 0; i < q.colunas(); ++i)
            l << q.valor(i);
        linhas << l;
    }
    if (!q.erro().isEmpty())
        return std::nullopt;
    return linhas;
}

QString numero(const QVariant& v) {
    return QString::number(v.toLongLong());
}

QString escalar(banco::BancoDados& b, const QString& sql) {
    const auto l = ler(b, sql);
    return (l && !l->isEmpty() && !l->first().isEmpty()) ? numero(l->first().first()) : QStringLiteral("0");
}

// Label and count per row into the two lists of one chart.
void grupos(banco::BancoDados& b, const QString& sql, QMap<QString, QString>& v, const QString& tagRotulos,
            const QString& tagValores) {
    const auto l = ler(b, sql);
    if (!l)
        return;
    QStringList rotulos, valores;
    for (const auto& linha : *l) {
        const QVariant r = linha.value(0);
        rotulos << Dashboard::TextoRotulo(r.isNull() || r.toString().isEmpty() ? SemEvento : r.toString());
        valores << numero(linha.value(1));
    }
    v[tagRotulos] = rotulos.join(QLatin1Char(','));
    v[tagValores] = valores.join(QLatin1Char(','));
}

QString s_pastaPrograma;
std::atomic<int> s_conexoes{0};

std::optional<banco::OpcoesBanco> opcoesDaSessao(int* cliente) {
    TdConexao* s = TdConexao::instancia();
    *cliente = s ? s->GetClienteID() : 0;
    if (!s || !s->Conectado())
        return std::nullopt;
    return s->Banco().opcoes();
}

void gerarPagina(const std::optional<banco::OpcoesBanco>& opcoes, int cliente, const QString& pasta);

} // namespace

namespace Dashboard {

const QStringList& Tags() {
    static const QStringList t = {QStringLiteral("tgAtivos"),         QStringLiteral("tgExtraMes"),
                                  QStringLiteral("tgAlertasDia"),     QStringLiteral("tgNCDia"),
                                  QStringLiteral("tgLbStatusMot"),    QStringLiteral("tgvlStatusMot"),
                                  QStringLiteral("tgLbStatusAlerta"), QStringLiteral("tgvlStatusAlerta"),
                                  QStringLiteral("tgLbStatusNC"),     QStringLiteral("tgvlStatusNC"),
                                  QStringLiteral("tgLbDiasMesHoras"), QStringLiteral("tgvlDirecao"),
                                  QStringLiteral("tgvlParado"),       QStringLiteral("tgvlExtra"),
                                  QStringLiteral("tgvlTrabalho"),     QStringLiteral("tgLbDiaNC"),
                                  QStringLiteral("tgvlDiaNC")};
    return t;
}

QMap<QString, QString> LerValores(banco::BancoDados& b, int cliente) {
    QMap<QString, QString> v;
    for (const QString& t : Tags())
        v[t] = QString();
    const QString c = QString::number(cliente);
    v[QStringLiteral("tgAtivos")] = escalar(b, SqlAtivos.arg(c));
    v[QStringLiteral("tgExtraMes")] = escalar(b, SqlExtraMes.arg(c));
    v[QStringLiteral("tgAlertasDia")] = escalar(b, SqlAbertasDia.arg(c).arg(TipoAlerta));
    v[QStringLiteral("tgNCDia")] = escalar(b, SqlAbertasDia.arg(c).arg(TipoNaoConformidade));
    grupos(b, SqlStatusMot.arg(c), v, QStringLiteral("tgLbStatusMot"), QStringLiteral("tgvlStatusMot"));
    grupos(b, SqlStatusOcorrencia.arg(c).arg(TipoAlerta), v, QStringLiteral("tgLbStatusAlerta"),
           QStringLiteral("tgvlStatusAlerta"));
    grupos(b, SqlStatusOcorrencia.arg(c).arg(TipoNaoConformidade), v, QStringLiteral("tgLbStatusNC"),
           QStringLiteral("tgvlStatusNC"));
    if (const auto l = ler(b, SqlHorasDia.arg(c))) {
        const char* const tags[] = {"tgLbDiasMesHoras", "tgvlDirecao", "tgvlParado", "tgvlTrabalho",
                                    "tgvlExtra"};
        QStringList listas[5];
        for (const auto& linha : *l) {
            listas[0] << TextoRotulo(numero(linha.value(0)));
            for (int i = 1; i < 5; ++i)
                listas[i] << numero(linha.value(i));
        }
        for (int i = 0; i < 5; ++i)
            v[QLatin1String(tags[i])] = listas[i].join(QLatin1Char(','));
    }
    if (const auto l = ler(b, SqlNCDia.arg(c))) {
        QStringList dias, qtds;
        for (const auto& linha : *l) {
            dias << TextoRotulo(numero(linha.value(0)));
            qtds << numero(linha.value(1));
        }
        v[QStringLiteral("tgLbDiaNC")] = dias.join(QLatin1Char(','));
        v[QStringLiteral("tgvlDiaNC")] = qtds.join(QLatin1Char(','));
    }
    return v;
}

QString PreencherModelo(const QString& modelo, const QMap<QString, QString>& valores) {
    // Built per call: pages are built on more than one thread.
    QStringList t = Tags();
    // A longer tag wins where one would start another.
    std::sort(t.begin(), t.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (QString& s : t)
        s = QRegularExpression::escape(s);
    const QRegularExpression tags(t.join(QLatin1Char('|')));
    QString r;
    r.reserve(modelo.size() + 1024);
    qsizetype pos = 0;
    for (auto it = tags.globalMatch(modelo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        r += QStringView(modelo).mid(pos, m.capturedStart() - pos);
        r += valores.value(m.captured());
        pos = m.capturedEnd();
    }
    r += QStringView(modelo).mid(pos);
    return r;
}

QString TextoRotulo(const QString& rotulo) {
    QString r;
    r.reserve(rotulo.size() + 2);
    r += QLatin1Char('"');
    for (const QChar ch : rotulo) {
        const char16_t u = ch.unicode();
        switch (u) {
        case u'\\':
            r += QLatin1String("\\\\");
            break;
        case u'"':
            r += QLatin1String("\\\"");
            break;
        case u'\n':
            r += QLatin1String("\\n");
            break;
        case u'\r':
            r += QLatin1String("\\r");
            break;
        case u'\t':
            r += QLatin1String("\\t");
            break;
        default:
            // Markup and quote characters go as escapes, so no "</script>", entity or attribute
            // quote can appear in the page; so do control and line-separator characters.
            if (u < 0x20 || u == u'<' || u == u'>' || u == u'&' || u == u'\'' || u == u'`' || u == 0x2028 ||
                u == 0x2029 || u == 0x7F)
                r += QLatin1String("\\u") +
                     QStringLiteral("%1").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper();
            else
                r += ch;
        }
    }
    r += QLatin1Char('"');
    return r;
}

void GerarPagina(const banco::OpcoesBanco& opcoes, int cliente, const QString& pastaDashboard) {
    gerarPagina(opcoes, cliente, pastaDashboard);
}

} // namespace Dashboard

namespace {

void gerarPagina(const std::optional<banco::OpcoesBanco>& opcoes, int cliente, const QString& pasta) {
    const QDir dir(pasta);
    // The template first: without it the last page written stays as it is.
    QFile modelo(dir.filePath(ArquivoModelo));
    if (!modelo.open(QIODevice::ReadOnly))
        throw ErroDashboard(QStringLiteral("Modelo do dashboard não encontrado: %1")
                                .arg(QDir::toNativeSeparators(modelo.fileName())));
    QString texto = QString::fromUtf8(modelo.readAll());
    modelo.close();
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);

    QMap<QString, QString> valores;
    std::unique_ptr<banco::BancoDados> b;
    if (opcoes) {
        QString erro;
        b = banco::BancoDados::abrir(*opcoes, QStringLiteral("dashboard-%1").arg(s_conexoes.fetch_add(1)),
                                     &erro);
    }
    if (b) {
        valores = Dashboard::LerValores(*b, cliente);
        b.reset();
    } else {
        // No connection: every figure 0, every list empty.
        for (const QString& t : Dashboard::Tags())
            valores[t] = QString();
        for (const char* t : {"tgAtivos", "tgExtraMes", "tgAlertasDia", "tgNCDia"})
            valores[QLatin1String(t)] = QStringLiteral("0");
    }

    QSaveFile pagina(dir.filePath(ArquivoPagina));
    if (!pagina.open(QIODevice::WriteOnly))
        throw ErroDashboard(QStringLiteral("Não foi possível gravar o dashboard em %1: %2")
                                .arg(QDir::toNativeSeparators(pagina.fileName()), pagina.errorString()));
    pagina.write("\xEF\xBB\xBF");
    pagina.write(Dashboard::PreencherModelo(texto, valores).toUtf8());
    if (!pagina.commit())
        throw ErroDashboard(QStringLiteral("Não foi possível gravar o dashboard em %1: %2")
                                .arg(QDir::toNativeSeparators(pagina.fileName()), pagina.errorString()));
}

} // namespace

TFrmDashboard::TFrmDashboard(QWidget* dono) : QWidget(dono) {
    setObjectName(QStringLiteral("TFrmDashboard"));
    setWindowTitle(QStringLiteral("Dashboard"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    WBMapa = new QWebEngineView(this);
    WBMapa->setObjectName(QStringLiteral("WBMapa"));
    lay->addWidget(WBMapa);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFrmDashboard::Timer1Timer);
    TimerRefres = new QTimer(this);
    TimerRefres->setInterval(300000);
    connect(TimerRefres, &QTimer::timeout, this, &TFrmDashboard::TimerRefresTimer);
    TimerRefres->start();

    m_atualizacao = new QFutureWatcher<QString>(this);
    connect(m_atualizacao, &QFutureWatcher<QString>::finished, this, &TFrmDashboard::atualizacaoTerminada);
}

TFrmDashboard::~TFrmDashboard() {
    // The worker writes the page file; let it end before the screen goes.
    m_atualizacao->disconnect(this);
    m_atualizacao->waitForFinished();
}

QString TFrmDashboard::PastaDashboard() {
    const QString programa =
        s_pastaPrograma.isEmpty() ? uLibJornada::TSistema::GetLocalDir() : s_pastaPrograma;
    return QDir(programa).filePath(QStringLiteral("Dashboard"));
}

void TFrmDashboard::DefinirPastaPrograma(const QString& pasta) {
    s_pastaPrograma = pasta;
}

QUrl TFrmDashboard::EnderecoPagina() const {
    return QUrl::fromLocalFile(QDir(PastaDashboard()).filePath(ArquivoPagina));
}

bool TFrmDashboard::AtualizandoEmSegundoPlano() const {
    return m_atualizacao->isRunning();
}

bool TFrmDashboard::NavegadorPronto() const {
    return WBMapa->isVisible();
}

void TFrmDashboard::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_mostrada)
        return;
    m_mostrada = true;
    FormShow();
}

void TFrmDashboard::FormShow() {
    WBMapa->page(); // the browser's page is created here
    int cliente = 0;
    const auto opcoes = opcoesDaSessao(&cliente);
    try {
        gerarPagina(opcoes, cliente, PastaDashboard());
    } catch (const ErroDashboard& e) {
        TAplicacao::MostrarErro(e.texto);
    }
    Timer1->start();
    carregarPagina();
}

void TFrmDashboard::Timer1Timer() {
    if (!NavegadorPronto())
        return; // keeps waiting
    Timer1->stop();
    carregarPagina();
}

void TFrmDashboard::TimerRefresTimer() {
    if (m_atualizacao->isRunning())
        return; // the previous build has not ended yet
    int cliente = 0;
    const auto opcoes = opcoesDaSessao(&cliente);
    const QString pasta = PastaDashboard();
    m_atualizacao->setFuture(QtConcurrent::run([opcoes, cliente, pasta]() -> QString {
        try {
            gerarPagina(opcoes, cliente, pasta);
            return {};
        } catch (const ErroDashboard& e) {
            return e.texto;
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }));
}

void TFrmDashboard::atualizacaoTerminada() {
    const QString erro = m_atualizacao->result();
    if (erro.isEmpty())
        carregarPagina();
    emit atualizacaoConcluida(erro.isEmpty(), erro);
}

void TFrmDashboard::carregarPagina() {
    const QUrl endereco = EnderecoPagina();
    if (!QFileInfo::exists(endereco.toLocalFile()))
        return; // nothing written yet
    WBMapa->load(endereco);
    emit paginaSolicitada(endereco);
}

// Entry point of the dashboard module (loaded by the main program when the dashboard opens).
extern "C" Q_DECL_EXPORT QWidget* tramelo_criar_dashboard(QWidget* dono) {
    return new TFrmDashboard(dono);
}
