// The HTML export of the grid, loaded in the embedded browser: the page shows the same cells.
#include "framework/uGrade.h"
#include "tests/comum/MainNavegador.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QtTest>

// Fills a three-column model, has TGrade write it to a temporary HTML file, loads that file in a
// QWebEnginePage and reads the table rows back through JavaScript. Headers are compared with the
// titles set on the model, body cells with grade.textoCelula, so number and date formats are not
// spelled out here. Loading and scripting are both asynchronous, so each is waited for before the
// next step.
class TstExportacaoWeb : public QObject {
    Q_OBJECT

private slots:
    void htmlNoNavegador() {
        QStandardItemModel modelo(0, 3);
        const QStringList campos = {QStringLiteral("DS_NOME"), QStringLiteral("VL_TOTAL"),
                                    QStringLiteral("DT_DIA")};
        const QStringList titulos = {QStringLiteral("Nome"), QStringLiteral("Total"), QStringLiteral("Dia")};
        for (int c = 0; c < 3; ++c) {
            modelo.setHeaderData(c, Qt::Horizontal, titulos[c], Qt::DisplayRole);
            modelo.setHeaderData(c, Qt::Horizontal, campos[c], Qt::UserRole);
        }
        // Markup characters must come back as text: an unescaped <Caminhões> would be parsed as a
        // tag and vanish from textContent.
        const QList<QList<QVariant>> linhas = {
            {QStringLiteral("João <Caminhões> & Cia"), 1234.5, QDate(2026, 12, 1)},
            {QStringLiteral("Ação \"rápida\", sem vírgula?"), -7, QDate(2026, 1, 31)},
            {QStringLiteral("d'Ávila"), 0, QDate(2000, 2, 29)}};
        for (const auto& l : linhas) {
            QList<QStandardItem*> itens;
            for (const QVariant& v : l) {
                auto* it = new QStandardItem;
                it->setData(v, Qt::EditRole);
                itens << it;
            }
            modelo.appendRow(itens);
        }
        TGrade grade(nullptr);
        grade.setModelo(&modelo);
        // Deletes the directory when it goes out of scope, so it has to outlive the page load.
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("lista.html"));
        QString erro;
        QVERIFY2(grade.Exportar(FormatoExportacao::Html, arquivo, &erro), qPrintable(erro));

        QWebEnginePage pagina;
        QSignalSpy carregou(&pagina, &QWebEnginePage::loadFinished);
        pagina.load(QUrl::fromLocalFile(arquivo));
        QVERIFY(carregou.wait(30000));
        // The signal also fires for a failed load; its bool argument tells the two apart.
        QVERIFY(carregou.first().first().toBool());
        QVariant resultado;
        bool pronto = false;
        // Returns before the script has run; the callback fills resultado during the wait below.
        // Stringifying turns the nested arrays into one string.
        pagina.runJavaScript(
            QStringLiteral(
                "JSON.stringify([...document.querySelectorAll('tr')].map(r => [...r.cells].map(c => "
                "c.textContent.trim())))"),
            [&](const QVariant& v) {
                resultado = v;
                pronto = true;
            });
        QTRY_VERIFY_WITH_TIMEOUT(pronto, 30000);
        const QJsonArray tabela = QJsonDocument::fromJson(resultado.toString().toUtf8()).array();
        // One extra row for the header: three data rows need exactly four tr elements.
        QCOMPARE(tabela.size(), linhas.size() + 1);
        QStringList cabecalho;
        for (const auto& c : tabela.at(0).toArray())
            cabecalho << c.toString();
        QCOMPARE(cabecalho, titulos);
        for (int r = 0; r < linhas.size(); ++r) {
            const QJsonArray celulas = tabela.at(r + 1).toArray();
            QCOMPARE(celulas.size(), 3);
            for (int c = 0; c < 3; ++c)
                QCOMPARE(celulas.at(c).toString(), grade.textoCelula(r, c));
        }
    }
};

TRAMELO_MAIN_NAVEGADOR(TstExportacaoWeb)
#include "tst_exportacao_web.moc"
