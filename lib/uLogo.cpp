#include "lib/uLogo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString PrepararArquivoLogo(const QString& pastaApp) {
    const QDir app(pastaApp);
    if (!app.mkpath(QStringLiteral("logo")))
        return {};
    const QString caminho = app.filePath(QStringLiteral("logo/logo.jpg"));
    const QFileInfo info(caminho);
    if (info.exists() || info.isSymLink()) {
        // A stale logo of another client must never reach a report.
        if (!QFile::remove(caminho))
            return {};
    }
    return caminho;
}

bool GravarArquivoLogo(const QString& caminho, const QByteArray& bytes) {
    if (caminho.isEmpty() || bytes.isEmpty())
        return false;
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
