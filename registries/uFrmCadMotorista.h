#pragma once
#include "framework/uFrmCadPadrao.h"
#include "framework/uFrmCadPadraoFicha.h"

#include <QString>
#include <QStringList>

class QToolButton;

// Driver registry: the session client's drivers, with the client's registry defaults on a new
// driver, the CPF check and the unique first macro password.
class TFrmCadMotorista : public TFrmCadPadrao {
    Q_OBJECT
public:
    static constexpr int TelaMotorista = 1; // audit and column configuration key
    // Text of an untouched "!99/99/9999;1;_" date edit.
    static inline const QString DataEmBranco = QStringLiteral("  /  /    ");

    explicit TFrmCadMotorista(QWidget* dono = nullptr);

    // Blank mask text stores null; any other text goes to the field as a date text.
    void fdqCadastroDT_ADMISSAOSetText(const QString& Text);
    void fdqCadastroDT_DEMISSAOSetText(const QString& Text);

protected:
    TFrmCadPadraoFicha* CriarFicha() override;
    // Session client, active, no app positions, and the client's default union, group,
    // schedule, contractor and function (nulls included).
    void PreencherPadroes() override;
    QString TextoAuditoriaExclusao() const override;

private:
    void definirDataTexto(const QString& campo, const QString& texto);
    void copiarPadroesCliente();
};

class TFrmCadMotoristaFicha : public TFrmCadPadraoFicha {
    Q_OBJECT
public:
    explicit TFrmCadMotoristaFicha(TFrmCadMotorista* lista);

    void FormShow() override;
    void btnGravarClick() override;

private:
    bool cpfValido();
    bool senhaMacroLivre();
    void ligarDataEmBranco(const QString& campo, void (TFrmCadMotorista::*definir)(const QString&));

    TFrmCadMotorista* FListaMotorista;
};
