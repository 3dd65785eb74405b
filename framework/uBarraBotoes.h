#pragma once
#include <QMargins>
#include <QString>

class QToolButton;
class QWidget;

// A fixed-height bar painted in a style role; its layout is a QHBoxLayout whose buttons sit
// right of a stretch.
QWidget* CriarBarraBotoes(QWidget* pai, const QString& nome, const char* papel, int altura,
                          const QMargins& margens);
// A raised-on-hover tool button of a bar, the icon over the text.
QToolButton* CriarBotaoBarra(QWidget* barra, const QString& legenda, const QString& icone, int largura,
                             int altura);
