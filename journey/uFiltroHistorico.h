#pragma once
// What the alert and the position history screens share: the period row, the titled groups of
// options and the reading of a list.
#include "core/banco/BancoDados.h"
#include "framework/DataSet.h"
#include "framework/uGrade.h"
#include "journey/uJornadaComum.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <functional>
#include <initializer_list>

// "Data Inicial" and "Data Final" pickers ("dtpIni", "dtpFim") and the quick-period button
// added to linha; a period chosen in the menu goes to aoEscolher.
inline void MontarLinhaPeriodo(QWidget* pai, QHBoxLayout* linha, QDateTimeEdit*& ini, QDateTimeEdit*& fim,
                               QToolButton*& botao, QMenu*& menu,
                               std::function<void(FiltroRapido)> aoEscolher) {
    ini = NovoSeletorDataHora(pai, QStringLiteral("dtpIni"));
    fim = NovoSeletorDataHora(pai, QStringLiteral("dtpFim"));
    QVector<QAction*> periodos;
    botao = NovoBotaoFiltroRapido(pai, menu, periodos);
    menu->setObjectName(QStringLiteral("ppmFiltroRapido"));
    QObject::connect(menu, &QMenu::triggered, pai,
                     [aoEscolher](QAction* a) { aoEscolher(FiltroRapido(a->data().toInt())); });
    linha->addWidget(new QLabel(QStringLiteral("Data Inicial"), pai));
    linha->addWidget(ini);
    linha->addWidget(new QLabel(QStringLiteral("Data Final"), pai));
    linha->addWidget(fim);
    linha->addWidget(botao);
}

struct OpcaoGrupo {
    QRadioButton** radio;
    const char* nome;
    const char* texto; // UTF-8
};
// A titled group of radio buttons side by side, the first one checked.
inline QGroupBox* NovoGrupoOpcoes(QWidget* pai, const QString& nome, const QString& titulo,
                                  std::initializer_list<OpcaoGrupo> opcoes) {
    auto* g = new QGroupBox(titulo, pai);
    g->setObjectName(nome);
    auto* l = new QHBoxLayout(g);
    for (const OpcaoGrupo& o : opcoes) {
        *o.radio = new QRadioButton(QString::fromUtf8(o.texto), g);
        (*o.radio)->setObjectName(QLatin1String(o.nome));
        l->addWidget(*o.radio);
    }
    if (opcoes.size() > 0)
        (*opcoes.begin()->radio)->setChecked(true);
    return g;
}

// Reads ds (its parameters already set) into the grid, on its first row; raises
// banco::ErroBanco when the list cannot be read.
inline void AbrirLista(DataSet* ds, TGrade* grade, const QString& sql, const QString& filtro = {},
                       const QString& ordem = {}) {
    ds->Close();
    ds->SetSQL(sql);
    ds->SetFiltro(filtro);
    ds->SetOrdem(ordem);
    if (!ds->Open())
        throw banco::ErroBanco(ds->UltimoErro());
    if (!ds->IsEmpty())
        grade->setLinhaAtual(ds->RecNo());
}
