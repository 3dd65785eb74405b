#include "server/jobs/Faturamento.h"

#include "core/banco/BancoDados.h"
#include "core/banco/Consulta.h"
#include "server/jobs/Executor.h"

#include <QVector>
#include <cmath>

namespace servidor::jobs {

namespace {

const char* const SqlClientes =
    "SELECT C.CD_CLIENTE, C.CD_PARCEIRO, ISNULL(C.VL_COBRADO_MOTORISTA, 0) AS VL_COBRADO_MOTORISTA, "
    "(SELECT COUNT(*) FROM CADASTRO_MOTORISTAS M with (nolock) WHERE M.CD_CLIENTE = C.CD_CLIENTE AND "
    "M.VL_ATIVO = 1) "
    "AS QTD_MOTORISTAS FROM CADASTRO_CLIENTES C with (nolock) WHERE C.VL_ATIVO = 1 ORDER BY C.CD_CLIENTE";
const char* const SqlAtualiza =
    "UPDATE FATURAMENTO_MENSAL SET CD_PARCEIRO = :p, QTD_MOTORISTAS = :qtd, VL_COBRADO_MOTORISTA = :valor, "
    "VL_TOTAL = :total WHERE CD_CLIENTE = :c AND DATA_REF = :ref";
const char* const SqlInsere = "INSERT INTO FATURAMENTO_MENSAL (CD_CLIENTE, CD_PARCEIRO, DATA_REF, "
                              "QTD_MOTORISTAS, VL_COBRADO_MOTORISTA, "
                              "VL_TOTAL) VALUES (:c, :p, :ref, :qtd, :valor, :total)";

bool falha(QString* erro, const QString& msg) {
    if (erro)
        *erro = msg;
    return false;
}

} // namespace

bool Faturamento::calcular(banco::BancoDados& b, const QDate& mes, int* clientes, QString* erro) {
    if (clientes)
        *clientes = 0;
    if (!mes.isValid())
        return falha(erro, QStringLiteral("Mês de referência inválido."));
    const QDate ref(mes.year(), mes.month(), 1);
    struct Linha {
        int cliente;
        QVariant parceiro;
        double valor;
        int qtd;
    };
    QVector<Linha> linhas;
    {
        banco::Consulta q(b);
        if (!q.executar(QString::fromLatin1(SqlClientes)))
            return falha(erro, q.erro());
        while (q.proximo())
            linhas.append({q.valor(0).toInt(), q.valor(1), q.valor(2).toDouble(), q.valor(3).toInt()});
    }
    banco::Transacao tr(b);
    if (!tr.ativa())
        return falha(erro, tr.erro());
    banco::Consulta up(b), ins(b);
    if (!up.preparar(QString::fromLatin1(SqlAtualiza)))
        return falha(erro, up.erro());
    if (!ins.preparar(QString::fromLatin1(SqlInsere)))
        return falha(erro, ins.erro());
    int n = 0;
    for (const Linha& l : std::as_const(linhas)) {
        const double valor = std::round(l.valor * 100) / 100;
        const double total = std::round(l.qtd * l.valor * 100) / 100;
        for (banco::Consulta* q : {&up, &ins}) {
            q->definir(QStringLiteral("c"), l.cliente);
            q->definir(QStringLiteral("p"), l.parceiro);
            q->definir(QStringLiteral("ref"), ref);
            q->definir(QStringLiteral("qtd"), l.qtd);
            q->definir(QStringLiteral("valor"), valor);
            q->definir(QStringLiteral("total"), total);
        }
        if (!up.executar())
            return falha(erro, up.erro());
        if (up.linhasAfetadas() == 0 && !ins.executar())
            return falha(erro, ins.erro());
        ++n;
    }
    if (!tr.confirmar())
        return falha(erro, tr.erro());
    if (clientes)
        *clientes = n;
    return true;
}

Resultado Faturamento::job(banco::BancoDados& b) {
    Resultado r;
    int n = 0;
    if (!calcular(b, QDate::currentDate(), &n, &r.erro) && r.erro.isEmpty())
        r.erro = QStringLiteral("Falha no faturamento mensal.");
    r.itens = n;
    r.linhas = n;
    return r;
}

void Faturamento::registrar() {
    Executor::registrarJob(nomeJob(), &Faturamento::job, Fase::DepoisDoRecalculo);
}

} // namespace servidor::jobs
