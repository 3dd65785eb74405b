#pragma once
#include <QPointer>
#include <QWidget>

// Host of one screen shown as a tab of the main window's tab strip.
class TFFormPadraTab : public QWidget {
    Q_OBJECT
public:
    TFFormPadraTab(const QString& classeTela, QWidget* pai = nullptr);

    QString ClasseTela() const { return m_classe; }
    QWidget* Tela() const { return m_tela; }
    void Hospedar(QWidget* tela); // the screen fills the host; its caption becomes the tab's

signals:
    void legendaMudou(const QString& legenda);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString m_classe;
    QPointer<QWidget> m_tela;
};
