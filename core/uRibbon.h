#pragma once
#include <QHash>
#include <QWidget>

class QTabBar;
class QStackedWidget;
class QToolButton;
class QHBoxLayout;

// Ribbon: a tab bar over pages of large buttons, one group per tab; the group area stays
// hidden until a tab is clicked.
class TRibbon : public QWidget {
    Q_OBJECT
public:
    explicit TRibbon(QWidget* pai = nullptr);

    int AdicionarAba(const QString& legenda);
    QToolButton* AdicionarBotao(const QString& aba, const QString& legenda, const QIcon& icone);
    void SetAbaVisivel(const QString& aba, bool visivel);
    bool AbaVisivel(const QString& aba) const;
    void EsconderGrupos();
    bool GruposVisiveis() const;
    int QuantidadeBotoes(const QString& aba) const;
    QTabBar* Abas() const { return m_abas; }
    void ClicarAba(const QString& aba); // as a user's click

private:
    QTabBar* m_abas;
    QStackedWidget* m_paginas;
    QHash<QString, int> m_indice;
    QHash<QString, QHBoxLayout*> m_grupos;
    QHash<QString, int> m_botoes;
};
