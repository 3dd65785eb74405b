#pragma once
#include "admin/uFrmPermissoesPerfil.h"
#include "framework/uFrmCadPadrao.h"
#include "framework/uFrmCadPadraoFicha.h"

#include <QPointer>

class DataSet;
class QLabel;
class QLineEdit;
class QToolButton;
class TGrade;
class TSubListaFicha;

// Access profiles of the session client, CADASTRO_PERFIL. The record screen of an existing
// profile lists, adds and removes the driver groups it may monitor (PERFIL_ACESSO_GRUPO), written
// at once; "Acessos" opens the profile's permission tree over the list.
class TFrmCadPerfil : public TFrmCadPadrao {
    Q_OBJECT
public:
    static constexpr int TelaPerfil = 12; // audit key
    explicit TFrmCadPerfil(QWidget* dono = nullptr);

    QToolButton* btnAcessos = nullptr;
    void btnAcessosClick();
    TFrmPermissoesPerfil* Permissoes() const { return FPermissoes; }

protected:
    TFrmCadPadraoFicha* CriarFicha() override;
    QString TextoAuditoriaExclusao() const override;

private:
    QPointer<TFrmPermissoesPerfil> FPermissoes;
};

class TFrmCadPerfilFicha : public TFrmCadPadraoFicha {
    Q_OBJECT
public:
    explicit TFrmCadPerfilFicha(TFrmCadPadrao* lista);
    ~TFrmCadPerfilFicha() override;

    QLabel* lblGrupos = nullptr;
    QWidget* pnlGrupos = nullptr;
    QLineEdit* edtGrupo = nullptr; // plain lookup edit; the chosen code is its tag
    QToolButton* btnAdicionar = nullptr;
    QLineEdit* edtFiltro = nullptr; // upper case
    QToolButton* btnFiltrar = nullptr;
    TGrade* grdGrupos = nullptr;
    DataSet* fdqGrupos = nullptr;

    int CodigoPerfil() const;
    QString FiltroPesquisaGrupo() const;

    void FormShow() override;
    void btnAdicionarClick();
    void btnFiltrarClick();
    void RemoverGrupo(int linha); // the "Excluir" cell of a row
    void btnGravarClick() override;
    void btnCancelarClick() override;

protected:
    QString TextoAuditoriaInclusao() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montarGrupos();
    void abrirGrupos();
    void pesquisarGrupo(int tecla);

    TSubListaFicha* FGrupos = nullptr;
};
