#pragma once
#include "framework/uFrmCadPadrao.h"
#include "framework/uFrmCadPadraoFicha.h"

// Procedure controls of the session client, CADASTRO_PROCEDIMENTO_CTRL: one alert kind
// (CADASTRO_CONTROLES) bound to up to five of the client's reactions, each with a time in minutes.
class TFrmCadProcCtrlFicha : public TFrmCadPadraoFicha {
    Q_OBJECT
public:
    explicit TFrmCadProcCtrlFicha(TFrmCadPadrao* lista);

protected:
    QString TextoAuditoriaInclusao() const override;
};

class TFrmCadProcCtrl : public TFrmCadPadrao {
    Q_OBJECT
public:
    static constexpr int TelaAuditoria = 22;
    static constexpr int Reacoes = 5;
    explicit TFrmCadProcCtrl(QWidget* dono = nullptr);

protected:
    TFrmCadPadraoFicha* CriarFicha() override;
    QString TextoAuditoriaExclusao() const override;
};
