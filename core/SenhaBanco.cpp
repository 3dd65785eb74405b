#include "core/SenhaBanco.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace SenhaBanco {

static const QString Servico = QStringLiteral("Tramelo");

QString chave(const QString& servidor, const QString& usuario) {
    return QStringLiteral("banco/%1/%2").arg(servidor, usuario);
}

QString ler(const QString& servidor, const QString& usuario) {
    QString senha;
    {
        QKeychain::ReadPasswordJob job(Servico);
        job.setAutoDelete(false);
        job.setKey(chave(servidor, usuario));
        QEventLoop loop;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        job.start();
        loop.exec();
        if (job.error() == QKeychain::NoError)
            senha = job.textData();
    }
    if (senha.isEmpty())
        senha = qEnvironmentVariable("TRAMELO_DB_SENHA");
    return senha;
}

bool gravar(const QString& servidor, const QString& usuario, const QString& senha, QString* erro) {
    QKeychain::WritePasswordJob job(Servico);
    job.setAutoDelete(false);
    job.setKey(chave(servidor, usuario));
    job.setTextData(senha);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    if (job.error() != QKeychain::NoError) {
        if (erro)
            *erro = job.errorString();
        return false;
    }
    return true;
}

} // namespace SenhaBanco
