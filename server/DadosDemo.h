#pragma once
#include <QDateTime>
#include <QString>

namespace banco {
class BancoDados;
}

namespace servidor {

struct ResumoDemo {
    QString texto; // what was written and the demonstration logins
};

// The activity of a client's fleet: drivers, vehicles, a month of positions, terminal messages,
// journey events (some corrected by an operator), absences, observations and alerts.
struct ParametrosFrota {
    int cliente = 1;
    int motoristas = 20;
    int dias = 31;              // days up to the date of agora, that day included
    quint32 semente = 20261220; // the same seed gives the same rows
    QDateTime agora;            // the last day is written up to this moment; invalid: the clock
    bool enfileirar = true;     // queue every driver-day for recalculation
};

struct ResumoFrota {
    int motoristas = 0, veiculos = 0;
    qint64 posicoes = 0, mensagens = 0, eventos = 0, correcoes = 0, ocorrencias = 0, fila = 0;
};

class FrotaDemo {
public:
    // Writes the fleet for any client; the client row must exist. Registries the client lacks
    // (union with its rules, weekly and 12x36 schedules, alert controls) are created. One
    // transaction per block of ten drivers.
    static bool gerar(banco::BancoDados& b, const ParametrosFrota& p, QString* erro,
                      ResumoFrota* resumo = nullptr);

    // Descriptions of the alert controls the live grid raises (CADASTRO_CONTROLES, client null).
    static QString controleAlertaDirecao();
    static QString controleAlertaHoraExtra();
    // Finds or creates a shared control row by its description; 0 on error.
    static int controle(banco::BancoDados& b, const QString& descricao, const QString& cor, int pintarLinha,
                        QString* erro);
};

// A believable demonstration company on a freshly created database.
class DadosDemo {
public:
    // Partner, two clients, users, profiles, registries, and the fleet of both clients with the
    // default parameters.
    static bool gravar(banco::BancoDados& b, ResumoDemo* resumo, QString* erro);
    // frota: the fleet of the demonstration client (client 1); the second client gets up to six drivers
    // over the same days.
    static bool gravar(banco::BancoDados& b, const ParametrosFrota& frota, ResumoDemo* resumo, QString* erro);
    // CPF (11 digits) with valid check digits from a 9-digit base.
    static QString cpfDe(int base);
};

} // namespace servidor
