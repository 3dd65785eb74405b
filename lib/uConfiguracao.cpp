#include "lib/uConfiguracao.h"

namespace {

bool EhBranco(QChar c) {
    return c.unicode() >= 1 && c.unicode() <= 0x20;
}

} // namespace

QStringList DividirTextoDelimitado(const QString& texto, QChar delimitador, QChar aspas) {
    QStringList itens;
    const qsizetype nul = texto.indexOf(QChar(u'\0'));
    const qsizetype fim = nul >= 0 ? nul : texto.size();
    auto em = [&](qsizetype i) { return i < fim ? texto.at(i) : QChar(u'\0'); };

    qsizetype p = 0;
    while (p < fim && EhBranco(em(p)))
        ++p;
    while (p < fim) {
        QString item;
        if (em(p) == aspas) {
            ++p;
            while (p < fim) {
                if (em(p) == aspas) {
                    if (em(p + 1) == aspas) {
                        item += aspas;
                        p += 2;
                        continue;
                    }
                    ++p; // closing quote
                    break;
                }
                item += em(p);
                ++p;
            }
        } else {
            const qsizetype inicio = p;
            while (p < fim && !EhBranco(em(p)) && em(p) != delimitador)
                ++p;
            item = texto.mid(inicio, p - inicio);
        }
        itens.append(item);

        while (p < fim && EhBranco(em(p)))
            ++p;
        if (p < fim && em(p) == delimitador) {
            if (p + 1 >= fim)
                itens.append(QString());
            do
                ++p;
            while (p < fim && EhBranco(em(p)));
        }
    }
    return itens;
}

QStringList DividirLinhaConfiguracao(const QString& linhaDecifrada) {
    QString linha = linhaDecifrada;
    linha.replace(QLatin1Char('_'), QLatin1Char(' '));
    return DividirTextoDelimitado(linha, QLatin1Char(','), QLatin1Char('"'));
}

QString ServidorDaConfiguracao(const QStringList& itens) {
    if (itens.size() < 4)
        return {};
    return itens.at(0) + QLatin1Char(',') + itens.at(3);
}
