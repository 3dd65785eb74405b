#include "lib/uSenha.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>

namespace {

// Compares without stopping at the first difference.
bool IguaisTempoConstante(const QString& a, const QString& b) {
    const qsizetype n = qMax(a.size(), b.size());
    char16_t diferenca = a.size() == b.size() ? 0 : 1;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = i < a.size() ? a.at(i).unicode() : 0;
        const char16_t y = i < b.size() ? b.at(i).unicode() : 0;
        diferenca |= char16_t(x ^ y);
    }
    return diferenca == 0;
}

} // namespace

QString DigestSenha(const QString& senha, int cdUsuario) {
    const QString texto = senha + QString::number(cdUsuario);
    QByteArray ascii;
    ascii.reserve(texto.size());
    for (const char32_t c : texto.toUcs4())
        ascii.append(c < 0x80 ? char(c) : '?');
    return QString::fromLatin1(QCryptographicHash::hash(ascii, QCryptographicHash::Md5).toHex().toUpper());
}

bool SenhaEhDigest(const QString& texto) {
    if (texto.size() != 32)
        return false;
    for (const QChar c : texto)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

QString MarcadorSenhaInicial() {
    return QStringLiteral("*SEM-SENHA*");
}

bool SenhaConfere(const QString& digitada, int cdUsuario, const QString& armazenada) {
    if (armazenada.isEmpty() || armazenada == MarcadorSenhaInicial())
        return false;
    if (SenhaEhDigest(armazenada))
        return IguaisTempoConstante(DigestSenha(digitada, cdUsuario), armazenada);
    return IguaisTempoConstante(digitada, armazenada);
}
