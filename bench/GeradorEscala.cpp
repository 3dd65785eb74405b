#include "bench/GeradorEscala.h"

#include "core/banco/BancoDados.h"
#include "core/banco/Consulta.h"
#include "server/Catalogo.h"
#include "server/Esquema.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

using banco::BancoDados;
using banco::Consulta;

namespace {

// One working day: (event, start minute, duration minutes).
struct Trecho {
    int evento;
    int inicio;
    int duracao;
};
const Trecho DiaTipico[] = {{1, 360, 5},   {5, 365, 175}, {8, 540, 40},  {5, 580, 140}, {3, 720, 60},
                            {5, 780, 150}, {7, 930, 20},  {5, 950, 130}, {2, 1080, 1}, {9, 1081, 359}};

bool falhou(Consulta& q, QString* erro) {
    if (erro)
        *erro = q.erro();
    return false;
}

} // namespace

bool gerarEscala(const QString& arquivo, const ParametrosEscala& p, QString* erro) {
    banco::OpcoesBanco op;
    op.tipo = banco::TipoBanco::Sqlite;
    op.arquivo = QFileInfo(arquivo).absoluteFilePath();
    for (const QString& f : {op.arquivo, op.arquivoWarehouse()})
        for (const QString& x : {f, f + QStringLiteral("-wal"), f + QStringLiteral("-shm")})
            QFile::remove(x);
    auto b = BancoDados::abrir(op, QStringLiteral("escala"), erro, true);
    if (!b || !servidor::Esquema::criarSqlite(*b, servidor::Catalogo::padrao(), erro))
        return false;
    b->executarNativo(QStringLiteral("PRAGMA synchronous = OFF"));
    banco::Transacao tr(*b);
    Consulta cli(*b);
    if (!cli.executar(QStringLiteral("INSERT INTO CADASTRO_CLIENTES (NM_FANTASIA, VL_ATIVO) VALUES ('Escala', 1)")))
        return falhou(cli, erro);
    Consulta mot(*b);
    mot.preparar(QStringLiteral("INSERT INTO CADASTRO_MOTORISTAS (CD_MOTORISTA, DS_NOME, CD_CLIENTE, VL_ATIVO, "
                                "DT_ADMISSAO) VALUES (:id, :nome, 1, 1, '2020-01-01')"));
    Consulta ev(*b);
    ev.preparar(QStringLiteral("INSERT INTO JORNADA_POSICAO (CD_MOTORISTA, CD_VEICULO, CD_CLIENTE, CD_EVENTO, "
                               "DT_INICIO, DT_FIM, DS_POSICAO_INI, VL_ORIGEM, VL_EDITADO) VALUES "
                               "(:m, 0, 1, :e, :ini, :fim, :pos, 1, 0)"));
    for (int m = 1; m <= p.motoristas; ++m) {
        mot.definir(QStringLiteral("id"), m);
        mot.definir(QStringLiteral("nome"), QStringLiteral("Motorista %1").arg(m, 5, 10, QLatin1Char('0')));
        if (!mot.executar())
            return falhou(mot, erro);
        for (int d = 0; d < p.dias; ++d) {
            const QDateTime dia(p.inicio.addDays(d), QTime(0, 0));
            for (const Trecho& t : DiaTipico) {
                const QDateTime ini = dia.addSecs(qint64(t.inicio + m % 30) * 60);
                ev.definir(QStringLiteral("m"), m);
                ev.definir(QStringLiteral("e"), t.evento);
                ev.definir(QStringLiteral("ini"), ini);
                ev.definir(QStringLiteral("fim"), ini.addSecs(qint64(t.duracao) * 60));
                ev.definir(QStringLiteral("pos"), QStringLiteral("Rodovia BR-116, km %1").arg((m * 7 + d) % 400));
                if (!ev.executar())
                    return falhou(ev, erro);
            }
        }
    }
    if (!tr.confirmar()) {
        if (erro)
            *erro = tr.erro();
        return false;
    }
    return b->atualizarEstatisticas(erro);
}
