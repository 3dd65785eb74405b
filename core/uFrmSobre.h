#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// About box: product name, running version and the web address.
class TFrmSobre : public QDialog {
    Q_OBJECT

public:
    // System name of the session (TdConexao), "Tramelo" without one; the application folder of
    // the session, else the executable's, for tramelo.ini.
    explicit TFrmSobre(QWidget* AOwner = nullptr);
    // pastaApp: folder of tramelo.ini; empty = the executable's folder.
    TFrmSobre(const QString& nomeSistema, const QString& pastaApp, QWidget* AOwner = nullptr);

    // [Sistema] EnderecoWeb of tramelo.ini in pastaApp; EnderecoWebPadrao() when absent or empty.
    static QString LerEnderecoWeb(const QString& pastaApp);
    static QString EnderecoWebPadrao(); // "www.tramelo.com.br"
    // File version of the running executable, the four parts joined by points.
    static QString VersaoExecutavel();

    QLabel* imgLogo = nullptr;
    QLabel* lblNomeSistema = nullptr;
    QLabel* lblVersao = nullptr;
    QLabel* lblEnderecoWeb = nullptr;
    QPushButton* btnOk = nullptr;

public slots:
    void btnOkClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void montarTela(const QString& nomeSistema, const QString& pastaApp);
    void centralizar();
};
