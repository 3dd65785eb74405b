#pragma once
// main() of a test suite that uses the embedded browser: WebEngine is set up before the
// application object, and Chromium runs without its sandbox when the tests run as root.
#include <QApplication>
#include <QtTest>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

inline void PrepararNavegadorTeste() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#ifdef Q_OS_UNIX
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // Chromium will not start as root otherwise
#endif
}

#define TRAMELO_MAIN_NAVEGADOR(Suite)                                                                        \
    int main(int argc, char** argv) {                                                                        \
        PrepararNavegadorTeste();                                                                            \
        QApplication app(argc, argv);                                                                        \
        Suite t;                                                                                             \
        return QTest::qExec(&t, argc, argv);                                                                 \
    }
