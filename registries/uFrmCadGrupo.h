#pragma once
#include "framework/uFrmCadPadrao.h"
#include "framework/uFrmCadPadraoFicha.h"

class DataSetModel;
class QLabel;
class QLineEdit;
class TGrade;

// Driver groups, CADASTRO_GRUPO. A driver belongs to the group in its CADASTRO_MOTORISTAS.CD_GRUPO;
// the record screen of an existing group lists, adds and removes its drivers, written at once.
class TFrmCadGrupoFicha : public TFrmCadPadraoFicha {
    Q_OBJECT
public:
    explicit TFrmCadGrupoFicha(TFrmCadPadrao* lista);
    ~TFrmCadGrupoFicha() override;

    QString sSQLMotoristaGrupo; // the member list's statement; queries replace its "1=1"
    DataSet* fdqMotoristaGrupo = nullptr;
    DataSetModel* dsMotoristaGrupo = nullptr;
    QWidget* pnlMotoristas = nullptr;
    QLabel* lblMotoristas = nullptr;
    QLineEdit* edtFiltro = nullptr;
    QToolButton* btnFiltrar = nullptr;
    QLineEdit* edtMotorista = nullptr; // plain lookup edit; the chosen code is its tag
    QToolButton* btnAdicionar = nullptr;
    TGrade* grdMotoristas = nullptr;

    int CodigoGrupo() const;
    QString SqlPesquisaMotorista() const;
    QString FiltroPesquisaMotorista() const;

    void btnFiltrarClick();
    void btnAdicionarClick();
    void RemoverMotorista(int linha); // the "Excluir" cell of a row
    void btnCancelarClick() override;

protected:
    QString TextoAuditoriaInclusao() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montarMotoristas();
    void abrirMotoristas();
};

class TFrmCadGrupo : public TFrmCadPadrao {
    Q_OBJECT
public:
    static constexpr int TelaAuditoria = 5;
    explicit TFrmCadGrupo(QWidget* dono = nullptr);

protected:
    TFrmCadPadraoFicha* CriarFicha() override;
    QString TextoAuditoriaExclusao() const override;
};
