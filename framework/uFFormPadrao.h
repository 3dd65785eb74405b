#pragma once
#include <QDialog>

// Base of the program's dialogs: Esc closes the window wherever the focus is; the window
// opens centred on the main window.
class TFFormPadrao : public QDialog {
    Q_OBJECT
public:
    explicit TFFormPadrao(QWidget* pai = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void childEvent(QChildEvent* e) override;

private:
    void observar(QObject* o);
    bool m_centralizado = false;
};
