#pragma once
#include <QString>

namespace banco {
class BancoDados;
}

namespace servidor {

struct ResumoDemo {
    QString texto; // what was written and the demonstration logins
};

// A believable demonstration company on a freshly created database.
class DadosDemo {
public:
    static bool gravar(banco::BancoDados& b, ResumoDemo* resumo, QString* erro);
    // CPF (11 digits) with valid check digits from a 9-digit base.
    static QString cpfDe(int base);
};

} // namespace servidor
