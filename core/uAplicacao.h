#pragma once
#include <QApplication>

// The application object: a database or other error that escapes a screen's handler is shown
// in the error box instead of ending the program, and the hourglass cursor is taken down.
class TAplicacao : public QApplication {
public:
    TAplicacao(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receptor, QEvent* evento) override;
    // The default error display (also used by tests).
    static void MostrarErro(const QString& mensagem);
};
