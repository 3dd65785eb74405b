#include "lib/ValidaCPF.h"

namespace {

int DigitoVerificador(const QString& cpf, int quantos) {
    int soma = 0;
    for (int i = 0; i < quantos; ++i)
        soma += (cpf.at(i).unicode() - u'0') * (quantos + 1 - i);
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

} // namespace

bool CPFValido(const QString& cpf) {
    if (cpf.size() != 11)
        return false;
    for (const QChar c : cpf)
        if (c < u'0' || c > u'9')
            return false;
    if (cpf.count(cpf.at(0)) == 11)
        return false;
    return DigitoVerificador(cpf, 9) == cpf.at(9).unicode() - u'0' &&
           DigitoVerificador(cpf, 10) == cpf.at(10).unicode() - u'0';
}
