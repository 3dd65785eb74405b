#include "framework/uFFormPadrao.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

TFFormPadrao::TFFormPadrao(QWidget* pai) : QDialog(pai) {}

// Key preview: every widget of the dialog hands Esc to the dialog before handling it.
void TFFormPadrao::childEvent(QChildEvent* e) {
    QDialog::childEvent(e);
    if (e->added())
        observar(e->child());
}

void TFFormPadrao::observar(QObject* o) {
    if (!o->isWidgetType())
        return;
    o->installEventFilter(this);
    for (QObject* filho : o->children())
        observar(filho);
}

bool TFFormPadrao::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::ChildAdded)
        observar(static_cast<QChildEvent*>(e)->child());
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept(); // the key press comes to us, not to a shortcut
            return true;
        }
        close();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TFFormPadrao::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFFormPadrao::showEvent(QShowEvent* e) {
    if (!m_centralizado) {
        m_centralizado = true;
        QWidget* principal = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
        QRect area;
        if (principal && principal != this)
            area = principal->frameGeometry();
        else if (const QScreen* s = screen())
            area = s->availableGeometry();
        if (area.isValid())
            move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(e);
}
