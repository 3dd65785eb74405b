#include "core/uFFormPadraTab.h"

#include <QEvent>
#include <QVBoxLayout>

TFFormPadraTab::TFFormPadraTab(const QString& classeTela, QWidget* pai) : QWidget(pai), m_classe(classeTela) {
    setObjectName(classeTela + QLatin1Char('P'));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
}

void TFFormPadraTab::Hospedar(QWidget* tela) {
    m_tela = tela;
    tela->setParent(this);
    tela->setWindowFlags(Qt::Widget); // no border
    layout()->addWidget(tela);
    tela->installEventFilter(this);
    setWindowTitle(tela->windowTitle());
    tela->show();
}

bool TFFormPadraTab::eventFilter(QObject* o, QEvent* e) {
    if (o == m_tela && e->type() == QEvent::WindowTitleChange) {
        setWindowTitle(m_tela->windowTitle());
        emit legendaMudou(m_tela->windowTitle());
    }
    return QWidget::eventFilter(o, e);
}
