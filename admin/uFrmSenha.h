#pragma once
#include <QDialog>

class BotaoPainel;
class QLabel;
class QLineEdit;
class QTimer;

// Password window: sets the login password of one user.
class TFrmSenha : public QDialog {
    Q_OBJECT

public:
    // AIdUsuario: CD_USUARIO of the user, as text.
    explicit TFrmSenha(const QString& AIdUsuario, QWidget* AOwner = nullptr);

    QString IdUsuario() const { return FIdUsuario; }
    // How long a check message stays in the status label (2000 ms by default).
    void DefinirIntervaloStatus(int ms);
    int IntervaloStatus() const;

    QLabel* lblSenha = nullptr;
    QLineEdit* edtSenha = nullptr;
    QLabel* lblConfirmacao = nullptr;
    QLineEdit* edtConfirmacao = nullptr;
    QLabel* lblStatus = nullptr;
    BotaoPainel* btnSalvar = nullptr;
    BotaoPainel* btnCancelar = nullptr;

public slots:
    void btnSalvarClick();
    void btnCancelarClick();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void montarTela();
    void MostrarStatus(const QString& msg, QWidget* foco);

    QString FIdUsuario;
    QTimer* FTimerStatus = nullptr;
};
