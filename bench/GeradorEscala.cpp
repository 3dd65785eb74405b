#include "bench/GeradorEscala.h"

#include "core/banco/BancoDados.h"
#include "core/banco/Consulta.h"
#include "server/Catalogo.h"
#include "server/DadosDemo.h"
#include "server/Esquema.h"

#include <QFile>
#include <QFileInfo>

using banco::BancoDados;

// The demonstration fleet generator at the requested size: positions, messages and events of
// every driver-day, with the same rules as the demonstration database.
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
    {
        banco::Consulta cli(*b);
        if (!cli.executar(QStringLiteral("INSERT INTO CADASTRO_CLIENTES (CD_CLIENTE, NM_FANTASIA, VL_ATIVO, "
                                         "VL_COBRADO_MOTORISTA) VALUES (1, 'Escala', 1, 25.9)"))) {
            if (erro)
                *erro = cli.erro();
            return false;
        }
    }
    servidor::ParametrosFrota frota;
    frota.cliente = 1;
    frota.motoristas = p.motoristas;
    frota.dias = p.dias;
    // The period ends on the last day, so benchmarks can name fixed dates.
    frota.agora = QDateTime(p.inicio.addDays(p.dias - 1), QTime(23, 59, 0));
    frota.enfileirar = false;
    if (!servidor::FrotaDemo::gerar(*b, frota, erro))
        return false;
    return b->atualizarEstatisticas(erro);
}
