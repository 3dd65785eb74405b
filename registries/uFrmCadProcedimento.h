#pragma once
#include "framework/uFrmCadPadrao.h"
#include "framework/uFrmCadPadraoFicha.h"

// The lookup over the active tracker technologies of CADASTRO_TECNOLOGIAS;
// the chosen code goes to campoChave. A click opens it too.
PesquisaCampo PesquisaTecnologia(const QString& campoChave);

// Procedures of the session client, CADASTRO_PROCEDIMENTO: one journey event, up to eight
// messages and eight macro numbers, each with its tracker technology.
class TFrmCadProcedimentoFicha : public TFrmCadPadraoFicha {
    Q_OBJECT
public:
    explicit TFrmCadProcedimentoFicha(TFrmCadPadrao* lista);

protected:
    QString TextoAuditoriaInclusao() const override;
};

class TFrmCadProcedimento : public TFrmCadPadrao {
    Q_OBJECT
public:
    static constexpr int TelaAuditoria = 6;
    static constexpr int Mensagens = 8; // message slots, and as many macro slots
    explicit TFrmCadProcedimento(QWidget* dono = nullptr);

protected:
    TFrmCadPadraoFicha* CriarFicha() override;
    QString TextoAuditoriaExclusao() const override;
};
