// Visual base of the shell: icons and logos from the resources, the palette and style sheet,
// the panel button and the About box.
#include "core/TdConexao.h"
#include "core/uFrmIcones.h"
#include "core/uFrmSobre.h"
#include "lib/uLibJornada.h"
#include "lib/ui/BotaoPainel.h"
#include "lib/ui/uDialogos.h"
#include "lib/ui/uEstilo.h"
#include "tests/comum/BancoTeste.h"

#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList nomesDaLista() {
    QFile f(QStringLiteral(TRAMELO_FONTES "/core/icones/lista.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList nomes;
    for (const QByteArray& linha : f.readAll().split('\n')) {
        const QString nome = QString::fromUtf8(linha).section(QLatin1Char('#'), 0, 0).trimmed();
        if (!nome.isEmpty())
            nomes << nome;
    }
    return nomes;
}

// Pixels that are drawn at all, and those near the given colour.
struct Contagem {
    int opacos = 0;
    int daCor = 0;
};

Contagem contar(const QPixmap& pm, QRgb cor) {
    Contagem c;
    const QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor alvo = QColor::fromRgba(cor);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = QColor::fromRgba(img.pixel(x, y));
            if (p.alpha() < 200)
                continue;
            ++c.opacos;
            if (qAbs(p.red() - alvo.red()) <= 8 && qAbs(p.green() - alvo.green()) <= 8 &&
                qAbs(p.blue() - alvo.blue()) <= 8)
                ++c.daCor;
        }
    }
    return c;
}

void escrever(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

} // namespace

class TstIcones : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    CapturaDialogos m_dialogos;

private slots:
    void cleanup() { QVERIFY2(m_dialogos->mensagens.isEmpty(), qPrintable(m_dialogos->textos().join('|'))); }

    // --- icons ---------------------------------------------------------------------------------

    void recursosIguaisALista() {
        QStringList lista = nomesDaLista();
        QVERIFY(lista.size() >= 40);
        lista.sort();
        QCOMPARE(TFrmIcones::instancia().Nomes(), lista);
    }

    void icones_data() {
        QTest::addColumn<QString>("nome");
        for (const QString& n : nomesDaLista())
            QTest::newRow(qPrintable(n)) << n;
    }

    void icones() {
        QFETCH(QString, nome);
        const TFrmIcones& icones = TFrmIcones::instancia();
        QVERIFY(icones.Existe(nome));
        const QIcon icone = icones.Icone(nome);
        QVERIFY(!icone.isNull());
        const QList<QSize> tamanhos = icone.availableSizes();
        const QList<QPixmap> imagens = {icones.Imagem16(nome), icones.Imagem32(nome), icones.Imagem48(nome)};
        const int lados[] = {16, 32, 48};
        for (int i = 0; i < 3; ++i) {
            const int lado = lados[i];
            QVERIFY(tamanhos.contains(QSize(lado, lado)));
            QCOMPARE(imagens[i].size(), QSize(lado, lado));
            // Drawn, and in the program's dark blue rather than the set's black.
            const Contagem c = contar(imagens[i], Cores::AzulEscuro);
            QVERIFY2(c.opacos > 0, qPrintable(nome));
            QVERIFY2(c.daCor * 2 >= c.opacos, qPrintable(nome));
        }
    }

    void desconhecidos_data() {
        QTest::addColumn<QString>("nome");
        QTest::newRow("inexistente") << "nao-existe";
        QTest::newRow("vazio") << "";
        QTest::newRow("logo por fora") << "logos/logo-tramelo";
        QTest::newRow("licenca") << "LICENCA-tabler";
    }

    void desconhecidos() {
        QFETCH(QString, nome);
        const TFrmIcones& icones = TFrmIcones::instancia();
        QVERIFY(!icones.Existe(nome));
        QVERIFY(icones.Icone(nome).isNull());
        QVERIFY(icones.Imagem16(nome).isNull());
        QVERIFY(icones.Imagem48(nome).isNull());
    }

    void marcas() {
        const QPixmap marcado = TFrmIcones::instancia().Marca(true);
        const QPixmap desmarcado = TFrmIcones::instancia().Marca(false);
        QCOMPARE(marcado.size(), QSize(16, 16));
        QCOMPARE(desmarcado.size(), QSize(16, 16));
        QVERIFY(contar(marcado, Cores::AzulEscuro).opacos > contar(desmarcado, Cores::AzulEscuro).opacos);
    }

    void logos_data() {
        QTest::addColumn<int>("qual");
        QTest::newRow("Tramelo") << 0;
        QTest::newRow("Vantor") << 1;
        QTest::newRow("Quillon") << 2;
    }

    void logos() {
        QFETCH(int, qual);
        const TFrmIcones& icones = TFrmIcones::instancia();
        const QPixmap logo = qual == 0   ? icones.LogoTramelo()
                             : qual == 1 ? icones.ImgVantor()
                                         : icones.imgQuillon();
        QVERIFY(!logo.isNull());
        QVERIFY(logo.width() > 2 * logo.height()); // a wordmark
        QVERIFY(contar(logo, Cores::AzulEscuro).daCor > 100);
    }

    void logosDiferentes() {
        const TFrmIcones& icones = TFrmIcones::instancia();
        QVERIFY(icones.LogoTramelo().toImage() != icones.ImgVantor().toImage());
        QVERIFY(icones.ImgVantor().toImage() != icones.imgQuillon().toImage());
    }

    // --- palette and style sheet ---------------------------------------------------------------

    void statusDia_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("cor");
        QTest::newRow("Trabalho") << "Trabalho"
                                  << "#05ab0a";
        QTest::newRow("Folga") << "Folga"
                               << "#c07000";
        QTest::newRow("Falta") << "Falta"
                               << "#ed3110";
        QTest::newRow("Férias") << "Férias"
                                << "#8000ff";
        QTest::newRow("FÉRIAS") << " FÉRIAS "
                                << "#8000ff";
        QTest::newRow("Feriado") << "Feriado"
                                 << "#13293e";
        QTest::newRow("Afastamento") << "Afastamento"
                                     << "#ff80bf";
        QTest::newRow("Atestado") << "Atestado"
                                  << "#72a005";
        QTest::newRow("sem acento") << "Ferias"
                                    << "";
        QTest::newRow("desconhecido") << "Plantão"
                                      << "";
    }

    void statusDia() {
        QFETCH(QString, nome);
        QFETCH(QString, cor);
        const QColor c = Cores::StatusDia(nome);
        QCOMPARE(c.isValid(), !cor.isEmpty());
        if (c.isValid())
            QCOMPARE(c.name(), cor);
    }

    void folhaEstilo() {
        const QString folha = Estilo::FolhaEstilo();
        QVERIFY(!folha.isEmpty());
        QVERIFY2(!folha.contains(QLatin1Char('@')), "placeholder left in the sheet");
        for (const char* cor : {"#21466B", "#13293E", "#F5F9FC", "#B1B1B1", "#F8F8F8"})
            QVERIFY2(folha.contains(QLatin1String(cor)), cor);
        for (const char* papel : {Estilo::PapelBarra, Estilo::PapelPainel, Estilo::PapelFundoAzul,
                                  Estilo::PapelFormulario, Estilo::PapelMensagem})
            QVERIFY2(folha.contains(QStringLiteral("[papel=\"%1\"]").arg(QLatin1String(papel))), papel);
    }

    void aplicarEstilo() {
        const bool traduzido = AplicarEstilo(*qApp);
        QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
        QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
        QCOMPARE(qApp->styleSheet(), Estilo::FolhaEstilo());

        const QString qm =
            QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_pt_BR.qm");
        if (!QFile::exists(qm))
            QSKIP("qtbase_pt_BR.qm not installed");
        QVERIFY(traduzido);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));

        // A form with the sheet: the status line rule wins over the blue captions.
        QWidget formulario;
        formulario.setProperty(Estilo::Propriedade, QString::fromLatin1(Estilo::PapelFormulario));
        auto* legenda = new QLabel(QStringLiteral("Nova senha"), &formulario);
        auto* status = new QLabel(QStringLiteral("Preencha a Senha!"), &formulario);
        status->setProperty(Estilo::Propriedade, QString::fromLatin1(Estilo::PapelMensagem));
        formulario.ensurePolished();
        legenda->ensurePolished();
        status->ensurePolished();
        QCOMPARE(legenda->palette().color(QPalette::WindowText), Cores::cor(Cores::AzulEscuro));
        QCOMPARE(status->palette().color(QPalette::WindowText), Cores::cor(Cores::Mensagem));
        qApp->setStyleSheet({});
    }

    // --- panel button --------------------------------------------------------------------------

    void botaoPainel() {
        BotaoPainel b(QStringLiteral("Entrar"));
        b.resize(120, 35);
        QCOMPARE(b.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(b.font().pixelSize(), 16);
        QCOMPARE(b.focusPolicy(), Qt::NoFocus);

        QSignalSpy cliques(&b, &BotaoPainel::clicked);
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(cliques.count(), 1);
        QTest::mouseClick(&b, Qt::RightButton);
        QCOMPARE(cliques.count(), 1);
        // Pressed inside, released outside: no click.
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(500, 10));
        QCOMPARE(cliques.count(), 1);
        b.setEnabled(false);
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(cliques.count(), 1);
        b.setEnabled(true);

        // Face and caption; a flat bevel only while the mouse is over it.
        QImage img = b.grab().toImage();
        QCOMPARE(QColor(img.pixel(0, 0)), Cores::cor(Cores::AzulEscuro));
        QCOMPARE(QColor(img.pixel(3, 3)), Cores::cor(Cores::AzulEscuro));
        QVERIFY(contar(b.grab(), Cores::Branco).daCor > 10);

        QEnterEvent entrar(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&b, &entrar);
        QVERIFY(b.EmFoco());
        img = b.grab().toImage();
        QCOMPARE(QColor(img.pixel(0, 0)), Cores::cor(Cores::BevelBotao));
        QCOMPARE(QColor(img.pixel(119, 34)), Cores::cor(Cores::BevelBotao));
        QCOMPARE(QColor(img.pixel(3, 3)), Cores::cor(Cores::AzulEscuro));

        QEvent sair(QEvent::Leave);
        QApplication::sendEvent(&b, &sair);
        QVERIFY(!b.EmFoco());
        QCOMPARE(QColor(b.grab().toImage().pixel(0, 0)), Cores::cor(Cores::AzulEscuro));
    }

    // --- About box -----------------------------------------------------------------------------

    void enderecoWeb_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("endereco");
        QTest::newRow("sem arquivo") << QByteArray() << "www.tramelo.com.br";
        QTest::newRow("sem chave") << QByteArray("[Banco]\nTipo=sqlite\n") << "www.tramelo.com.br";
        QTest::newRow("vazio") << QByteArray("[Sistema]\nEnderecoWeb=\n") << "www.tramelo.com.br";
        QTest::newRow("definido") << QByteArray("[Sistema]\nEnderecoWeb=portal.exemplo.com.br\n")
                                  << "portal.exemplo.com.br";
    }

    void enderecoWeb() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, endereco);
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        if (!ini.isNull())
            escrever(pasta.filePath(QStringLiteral("tramelo.ini")), ini);
        QCOMPARE(TFrmSobre::LerEnderecoWeb(pasta.path()), endereco);
        TFrmSobre sobre(QStringLiteral("Tramelo"), pasta.path());
        QCOMPARE(sobre.lblEnderecoWeb->text(), endereco);
    }

    void sobre_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("produto");
        QTest::newRow("Tramelo") << "Tramelo" << true;
        QTest::newRow("Vantor") << "Tramelo Vantor" << false;
        QTest::newRow("Quillon") << "Tramelo Quillon" << false;
        QTest::newRow("minusculas") << "tramelo" << false;
    }

    void sobre() {
        QFETCH(QString, nome);
        QFETCH(bool, produto);
        QTemporaryDir pasta;
        escrever(pasta.filePath(QStringLiteral("tramelo.ini")), "[Sistema]\nEnderecoWeb=www.exemplo.com\n");

        TFrmSobre sobre(nome, pasta.path());
        QCOMPARE(sobre.windowTitle(), QStringLiteral("Sobre o sistema"));
        QVERIFY(sobre.isModal());
        const Qt::WindowFlags f = sobre.windowFlags();
        for (Qt::WindowType sem :
             {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
              Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
            QVERIFY(!(f & sem));

        sobre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sobre));
        QCOMPARE(sobre.lblNomeSistema->text(), nome);
        QCOMPARE(sobre.lblVersao->text(), QStringLiteral("Versão ") + uLibJornada::TSistema::VersaoTexto());
        QCOMPARE(sobre.imgLogo->isVisible(), produto);
        QCOMPARE(sobre.lblEnderecoWeb->isVisible(), produto);
        QCOMPARE(sobre.lblEnderecoWeb->text(), QStringLiteral("www.exemplo.com"));
        QVERIFY(!sobre.imgLogo->pixmap().isNull());
        if (produto)
            QVERIFY(sobre.lblNomeSistema->x() > sobre.imgLogo->geometry().right());
        else
            QCOMPARE(sobre.lblNomeSistema->x(), 19);
        QVERIFY(sobre.lblNomeSistema->isVisible());
        QVERIFY(sobre.lblVersao->isVisible());

        // Centred on the desktop.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect fora = sobre.frameGeometry();
        QVERIFY2(qAbs(fora.center().x() - area.center().x()) <= 1, qPrintable(QDebug::toString(fora)));
        QVERIFY2(qAbs(fora.center().y() - area.center().y()) <= 1, qPrintable(QDebug::toString(fora)));

        QSignalSpy aceito(&sobre, &QDialog::accepted);
        QTest::mouseClick(sobre.btnOk, Qt::LeftButton);
        QCOMPARE(aceito.count(), 1);
        QVERIFY(!sobre.isVisible());
    }

    void sobreDaSessao() {
        QVERIFY(m_dir.isValid());
        auto b = BancoTeste::criar(m_dir.path(), QStringLiteral("sobre"), QStringLiteral("ConJornada"));
        QVERIFY(b);
        TdConexao sessao(std::move(b));
        {
            TFrmSobre sobre;
            QCOMPARE(sobre.lblNomeSistema->text(), QStringLiteral("Tramelo")); // no name given yet
            QVERIFY(!sobre.imgLogo->isHidden());
        }
        sessao.SetSistemaName(QStringLiteral("Tramelo Quillon"));
        TFrmSobre sobre;
        QCOMPARE(sobre.lblNomeSistema->text(), QStringLiteral("Tramelo Quillon"));
        QVERIFY(sobre.imgLogo->isHidden());
        QVERIFY(sobre.lblEnderecoWeb->isHidden());
        QCOMPARE(sobre.lblNomeSistema->x(), 19);
    }
};

QTEST_MAIN(TstIcones)
#include "tst_icones.moc"
