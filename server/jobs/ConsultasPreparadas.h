#pragma once
// Prepared statements of one pass, keyed by their text's address: prepared on first use and
// reset before each reuse.
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

namespace banco {
class BancoDados;
class Consulta;
} // namespace banco

namespace servidor::jobs {

class ConsultasPreparadas {
public:
    using Valores = std::initializer_list<std::pair<const char*, QVariant>>;

    explicit ConsultasPreparadas(banco::BancoDados& b);
    ~ConsultasPreparadas();
    ConsultasPreparadas(const ConsultasPreparadas&) = delete;
    ConsultasPreparadas& operator=(const ConsultasPreparadas&) = delete;

    // The statement of sql; null (with *erro) when it does not prepare.
    banco::Consulta* operator()(const char* sql, QString* erro);
    // The statement of sql with valores bound (":nome"), executed; null (with *erro) on failure.
    banco::Consulta* executar(const char* sql, Valores valores, QString* erro);

private:
    banco::BancoDados& m_b;
    std::map<const char*, std::unique_ptr<banco::Consulta>> m_q;
};

} // namespace servidor::jobs
