// Entry routine of the Tramelo client.
#include "core/RegistroTelas.h"
#include "core/TdConexao.h"
#include "core/uFrmIcones.h"
#include "core/uFrmPrincipal.h"
#include "lib/uLibJornada.h"
#include "lib/ui/uDialogos.h"
#include "lib/ui/uEstilo.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

int main(int argc, char** argv) {
    // The embedded browser needs its set-up before the application object; the browser
    // itself is created by the first screen that shows a page.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#ifdef Q_OS_UNIX
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // Chromium refuses to start as root otherwise
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tramelo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tramelo"));
    AplicarEstilo(app);

    TdConexao::Ganchos ganchos;
    ganchos.erroPlataforma = [](const QString& msg) {
        QMessageBox::critical(nullptr, QStringLiteral("Tramelo"), msg);
    };
    ganchos.dlgAlerta = [](const QString& m) { TDialogos::DlgAlerta(m); };
    ganchos.dlgInfo = [](const QString& m) { TDialogos::DlgInfo(m); };
    ganchos.encerrarAplicacao = [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); };
    TdConexao conexao(uLibJornada::TSistema::GetLocalDir(), ganchos);
    if (conexao.DeveEncerrar())
        return 0;
    conexao.SetSistemaName(QApplication::applicationName());

    RegistrarTelas();
    TfPrincipal principal;
    TFrmIcones::instancia();
    // Window managers that ignore "maximised" still get the whole screen.
    if (QScreen* tela = QGuiApplication::primaryScreen())
        principal.setGeometry(tela->availableGeometry());
    principal.showMaximized();
    return app.exec();
}
