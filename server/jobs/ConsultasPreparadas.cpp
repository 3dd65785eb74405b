#include "server/jobs/ConsultasPreparadas.h"

#include "core/banco/Consulta.h"

namespace servidor::jobs {

ConsultasPreparadas::ConsultasPreparadas(banco::BancoDados& b) : m_b(b) {}

ConsultasPreparadas::~ConsultasPreparadas() = default;

banco::Consulta* ConsultasPreparadas::operator()(const char* sql, QString* erro) {
    auto it = m_q.find(sql);
    if (it != m_q.end()) {
        it->second->finalizar(); // a statement stepped to its end takes new values only after a reset
        return it->second.get();
    }
    auto q = std::make_unique<banco::Consulta>(m_b);
    if (!q->preparar(QString::fromLatin1(sql))) {
        if (erro)
            *erro = q->erro();
        return nullptr;
    }
    return m_q.emplace(sql, std::move(q)).first->second.get();
}

banco::Consulta* ConsultasPreparadas::executar(const char* sql, Valores valores, QString* erro) {
    banco::Consulta* q = (*this)(sql, erro);
    if (!q)
        return nullptr;
    for (const auto& [nome, valor] : valores)
        q->definir(QString::fromLatin1(nome), valor);
    if (!q->executar()) {
        if (erro)
            *erro = q->erro();
        return nullptr;
    }
    return q;
}

} // namespace servidor::jobs
