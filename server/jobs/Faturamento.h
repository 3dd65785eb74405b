#pragma once
// Monthly billing: one FATURAMENTO_MENSAL row per active client and month, the client's active
// drivers times its amount per driver (VL_COBRADO_MOTORISTA).
#include <QDate>
#include <QString>

namespace banco {
class BancoDados;
}

namespace servidor::jobs {

struct Resultado;

class Faturamento {
public:
    // Writes (or rewrites) the snapshot of the month holding mes for every active client.
    // *clientes: rows written.
    static bool calcular(banco::BancoDados& b, const QDate& mes, int* clientes, QString* erro);

    // The executor's job: the current month.
    static Resultado job(banco::BancoDados& b);
    static void registrar();
    static QString nomeJob() { return QStringLiteral("faturamento"); }
};

} // namespace servidor::jobs
