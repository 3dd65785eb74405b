#include "core/banco/OpcoesBanco.h"

#include <QDir>
#include <QFileInfo>

namespace banco {

QString OpcoesBanco::driverOdbcPadrao() {
#ifdef Q_OS_WIN
    return QStringLiteral("ODBC Driver 18 for SQL Server");
#else
    return QStringLiteral("FreeTDS");
#endif
}

QString OpcoesBanco::arquivoDwDe(const QString& arquivo) {
    QFileInfo fi(arquivo);
    QString base = fi.completeBaseName();
    QString ext = fi.suffix().isEmpty() ? QStringLiteral("db") : fi.suffix();
    return fi.dir().filePath(base + QStringLiteral("-dw.") + ext);
}

static QString valorOdbc(const QString& v) {
    // Values with separators are wrapped in braces, closing braces doubled.
    if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('{')) || v.contains(QLatin1Char('}')) ||
        v.contains(QLatin1Char('=')) || v.startsWith(QLatin1Char(' ')) || v.endsWith(QLatin1Char(' ')))
        return QStringLiteral("{") + QString(v).replace(QStringLiteral("}"), QStringLiteral("}}")) +
               QStringLiteral("}");
    return v;
}

QString OpcoesBanco::stringConexaoOdbc() const {
    const QString driver = driverOdbc.isEmpty() ? driverOdbcPadrao() : driverOdbc;
    const bool freeTds = driver.compare(QStringLiteral("FreeTDS"), Qt::CaseInsensitive) == 0;
    QString servidorOdbc = valorOdbc(servidor);
    QString extra;
    if (freeTds) {
        // FreeTDS wants the port apart from the host.
        const int virgula = servidor.indexOf(QLatin1Char(','));
        if (virgula >= 0) {
            servidorOdbc = valorOdbc(servidor.left(virgula).trimmed());
            extra = QStringLiteral("PORT=%1;").arg(valorOdbc(servidor.mid(virgula + 1).trimmed()));
        }
        extra += QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8;");
    }
    return QStringLiteral("DRIVER={%1};SERVER=%2;DATABASE=%3;UID=%4;PWD=%5;Encrypt=no;")
               .arg(QString(driver).replace(QStringLiteral("}"), QStringLiteral("}}")), servidorOdbc,
                    valorOdbc(banco), valorOdbc(usuario), valorOdbc(senha)) +
           extra;
}

} // namespace banco
