#pragma once
// "Dashboard": the client's key figures of the day and of the month on an HTML page. The page
// template "Dashboard/index_padrao.html" beside the program is filled with the figures and
// written as "Dashboard/index.html", which the embedded browser shows. The page is rebuilt on
// show and every 5 minutes, the periodic build on a worker thread with its own connection.
#include "core/banco/OpcoesBanco.h"

#include <QFutureWatcher>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <stdexcept>

class QTimer;
class QWebEngineView;

namespace banco {
class BancoDados;
}

// The page could not be built (template missing or unreadable, page not written).
class ErroDashboard : public std::runtime_error {
public:
    explicit ErroDashboard(const QString& msg) : std::runtime_error(msg.toStdString()), texto(msg) {}
    QString texto;
};

// Reading the figures and filling the template; no widgets, safe on any thread.
namespace Dashboard {
// The tags of the template in the order they are replaced.
const QStringList& Tags();
// Every tag with its value for cliente: a number, or a list ("a","b" / 1,2; empty when there
// is nothing). A query that fails leaves its figure 0 or its lists empty.
QMap<QString, QString> LerValores(banco::BancoDados& banco, int cliente);
// The template with every occurrence of every tag replaced, in one pass: an inserted value is
// never searched for tags again.
QString PreencherModelo(const QString& modelo, const QMap<QString, QString>& valores);
// A label as an item of a list: a JavaScript string literal in double quotes that neither
// the script nor the page around it can be broken by.
QString TextoRotulo(const QString& rotulo);
// Builds "index.html" in pastaDashboard from "index_padrao.html" with the figures of cliente,
// read through a connection of its own made from opcoes. Raises ErroDashboard.
void GerarPagina(const banco::OpcoesBanco& opcoes, int cliente, const QString& pastaDashboard);
} // namespace Dashboard

class TFrmDashboard : public QWidget {
    Q_OBJECT
public:
    explicit TFrmDashboard(QWidget* dono = nullptr);
    ~TFrmDashboard() override;

    QWebEngineView* WBMapa;
    QTimer* Timer1;      // waits for the browser, every second
    QTimer* TimerRefres; // periodic rebuild, every 5 minutes

    void FormShow();
    void Timer1Timer();
    void TimerRefresTimer();

    // The folder of the page files: <program folder>/Dashboard.
    static QString PastaDashboard();
    // The program folder used instead of the executable's (tests); empty restores it.
    static void DefinirPastaPrograma(const QString& pasta);
    QUrl EnderecoPagina() const;
    // A periodic rebuild is running.
    bool AtualizandoEmSegundoPlano() const;
    // The browser can take a page (its window is shown).
    bool NavegadorPronto() const;

signals:
    void paginaSolicitada(const QUrl& endereco);             // a load of the page was asked of the browser
    void atualizacaoConcluida(bool ok, const QString& erro); // a periodic rebuild ended

protected:
    void showEvent(QShowEvent* e) override;

private:
    void carregarPagina();
    void atualizacaoTerminada();
    QFutureWatcher<QString>* m_atualizacao;
    bool m_mostrada = false;
};
