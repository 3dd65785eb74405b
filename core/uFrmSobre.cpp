#include "core/uFrmSobre.h"

#include "core/TdConexao.h"
#include "core/uFrmIcones.h"
#include "lib/uLibJornada.h"
#include "lib/ui/uEstilo.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>

using uLibJornada::TSistema;

namespace {
const QString NomeProduto = QStringLiteral("Tramelo");

QString PastaDaSessao() {
    if (TdConexao* c = TdConexao::instancia(); c && !c->PastaAplicacao().isEmpty())
        return c->PastaAplicacao();
    return {};
}

QString NomeDaSessao() {
    if (TdConexao* c = TdConexao::instancia(); c && !c->GetSistemaName().isEmpty())
        return c->GetSistemaName();
    return NomeProduto;
}
} // namespace

TFrmSobre::TFrmSobre(QWidget* AOwner) : TFrmSobre(NomeDaSessao(), PastaDaSessao(), AOwner) {}

TFrmSobre::TFrmSobre(const QString& nomeSistema, const QString& pastaApp, QWidget* AOwner) : QDialog(AOwner) {
    setWindowTitle(QStringLiteral("Sobre o sistema"));
    // Caption only: no system menu, minimise, maximise, close or help buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    montarTela(nomeSistema, pastaApp.isEmpty() ? TSistema::GetLocalDir() : pastaApp);
    centralizar();
}

// Centres the whole window, frame included, on the desktop.
void TFrmSobre::centralizar() {
    QScreen* tela = QGuiApplication::primaryScreen();
    if (!tela)
        return;
    const QRect area = tela->availableGeometry();
    const QSize fora = frameGeometry().size();
    move(area.x() + (area.width() - fora.width()) / 2, area.y() + (area.height() - fora.height()) / 2);
}

void TFrmSobre::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous())
        centralizar(); // the frame is known now
}

void TFrmSobre::montarTela(const QString& nomeSistema, const QString& pastaApp) {
    setFixedSize(340, 180);

    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(19, 20, 130, 36);
    imgLogo->setPixmap(TFrmIcones::instancia().LogoTramelo().scaled(imgLogo->size(), Qt::KeepAspectRatio,
                                                                    Qt::SmoothTransformation));

    lblNomeSistema = new QLabel(nomeSistema, this);
    lblNomeSistema->setObjectName(QStringLiteral("lblNomeSistema"));
    lblNomeSistema->setGeometry(160, 24, 170, 28);
    QFont negrito = lblNomeSistema->font();
    negrito.setBold(true);
    negrito.setPixelSize(18);
    lblNomeSistema->setFont(negrito);

    lblVersao = new QLabel(QStringLiteral("Versão ") + VersaoExecutavel(), this);
    lblVersao->setObjectName(QStringLiteral("lblVersao"));
    lblVersao->setGeometry(19, 72, 300, 20);

    lblEnderecoWeb = new QLabel(LerEnderecoWeb(pastaApp), this);
    lblEnderecoWeb->setObjectName(QStringLiteral("lblEnderecoWeb"));
    lblEnderecoWeb->setGeometry(19, 96, 300, 20);
    lblEnderecoWeb->setTextInteractionFlags(Qt::TextSelectableByMouse);

    QPalette azul = palette();
    azul.setColor(QPalette::WindowText, Cores::cor(Cores::AzulEscuro));
    for (QLabel* l : {lblNomeSistema, lblVersao, lblEnderecoWeb})
        l->setPalette(azul);

    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(240, 138, 80, 28);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &TFrmSobre::btnOkClick);

    if (nomeSistema != NomeProduto) {
        imgLogo->hide();
        lblEnderecoWeb->hide();
        lblNomeSistema->move(19, lblNomeSistema->y());
    }
}

void TFrmSobre::btnOkClick() {
    accept();
}

QString TFrmSobre::EnderecoWebPadrao() {
    return QStringLiteral("www.tramelo.com.br");
}

QString TFrmSobre::LerEnderecoWeb(const QString& pastaApp) {
    const QSettings ini(QDir(pastaApp).filePath(QStringLiteral("tramelo.ini")), QSettings::IniFormat);
    const QString endereco = ini.value(QStringLiteral("Sistema/EnderecoWeb")).toString().trimmed();
    return endereco.isEmpty() ? EnderecoWebPadrao() : endereco;
}

QString TFrmSobre::VersaoExecutavel() {
    int major = 0, minor = 0, release = 0, build = 0;
    TSistema::GetFileVersion(TSistema::CaminhoExecutavel(), major, minor, release, build);
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}
