#include "core/banco/RegistroSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QSet>

namespace banco {

QString RegistroSql::canonico(const QString& tsql) {
    QString out;
    out.reserve(tsql.size());
    QChar aspas;
    for (qsizetype i = 0; i < tsql.size(); ++i) {
        const QChar c = tsql.at(i);
        if (!aspas.isNull()) {
            out += c;
            if (c == aspas)
                aspas = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            aspas = c;
        } else if (c == QLatin1Char('[')) {
            aspas = QLatin1Char(']');
        } else if (c == QLatin1Char(':') && i + 1 < tsql.size() &&
                   (tsql.at(i + 1).isLetter() || tsql.at(i + 1) == QLatin1Char('_')) &&
                   (i == 0 || !tsql.at(i - 1).isLetterOrNumber())) {
            out += QLatin1Char('@');
            continue;
        }
        out += c;
    }
    return out;
}

void RegistroSql::registrar(const QString& tsql) {
    static const QString arquivo = qEnvironmentVariable("TRAMELO_REGISTRO_SQL");
    if (arquivo.isEmpty())
        return;
    static QMutex mutex;
    static QSet<QString> vistos;
    const QString texto = canonico(tsql);
    QMutexLocker trava(&mutex);
    if (vistos.contains(texto))
        return;
    vistos.insert(texto);
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    QByteArray linha = QJsonDocument(QJsonArray{texto}).toJson(QJsonDocument::Compact);
    f.write(linha.mid(1, linha.size() - 2) + '\n');
}

} // namespace banco
