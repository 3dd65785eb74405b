#pragma once
#include "framework/uFrmCadPadrao.h"
#include "framework/uFrmCadPadraoFicha.h"

#include <functional>

class QToolButton;
class TFrmSenha;

// Users of the session client, CADASTRO_USUARIOS. The password digest is never read into the
// list: it is written only by the password window (and by the initial marker of a new user).
class TFrmCadUsuario : public TFrmCadPadrao {
    Q_OBJECT
public:
    static constexpr int TelaUsuario = 11; // audit key
    static inline const QString MascaraFone = QStringLiteral("!\\(99\\)0000-0000;1;_");
    static inline const QString MascaraCelular = QStringLiteral("!\\(99\\)90000-0000;1;_");

    explicit TFrmCadUsuario(QWidget* dono = nullptr);

    QToolButton* btnAlteraSenha = nullptr;
    // Opens the password window for the selected user, unless the user belongs to a client group.
    void btnAlteraSenhaClick();

    // Tests: runs instead of the modal loop of the password window.
    using GanchoSenha = std::function<void(TFrmSenha&)>;
    static void DefinirGanchoSenha(GanchoSenha g);

protected:
    TFrmCadPadraoFicha* CriarFicha() override;
    void PreencherPadroes() override;
    QString TextoAuditoriaExclusao() const override;
};

class TFrmCadUsuarioFicha : public TFrmCadPadraoFicha {
    Q_OBJECT
public:
    explicit TFrmCadUsuarioFicha(TFrmCadPadrao* lista);
    void btnGravarClick() override;

protected:
    // CPF: a valid CPF of 11 digits, not the login of another user.
    bool ValidarRegistro() override;
    QString TextoAuditoriaInclusao() const override;
    // A new user gets the initial marker, inside the insert's transaction.
    bool DepoisDoPost(QString& erro) override;

private:
    bool FInserindo = false;
};
