#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>

class CampoDB;
class DataSet;
class QLabel;
class QToolButton;
class TFrmCadPadrao;

// Widget kind of a record screen field.
enum class TipoControle {
    Edit,    // DBEdit
    Senha,   // DBEdit showing '*'
    Mascara, // DBMaskEdit with the mask column
    Memo,    // DBMemo (multi-line)
    Check,   // DBCheckBox: the caption is on the box; checked/unchecked values
    Radio,   // DBRadioGroup: items, values, columns
    Combo,   // DBComboBox: items, values
    Data,    // DBDateEdit (blank = null)
    Hora,    // DBTimeEdit
    Lookup,  // DBLookupEdit: the field gets the description, pesquisa.campoChave the code
    Nota,    // a plain text line (no field)
};

// The lookup of a field: select part ([Código], CAMPO1), fixed condition, searched column,
// the record's field that receives the code, and whether a click opens it too.
struct PesquisaCampo {
    QString sql{};
    QString filtroPadrao{};
    QString campoPesquisa{};
    QString campoChave{};
    bool abrirNoClique = false;
};

// One line of a record screen's field table.
struct CampoFicha {
    QString rotulo{};
    QString campo{};
    TipoControle tipo = TipoControle::Edit;
    int largura = 0;   // pixels; 0 = from the field's size
    QString mascara{}; // "mask;save literals;blank" (Mascara)
    PesquisaCampo pesquisa{};
    bool novaLinha = false; // starts a new line of fields
    QStringList itens{};    // Radio, Combo
    QVariantList valores{}; // their values (empty: the captions)
    int colunas = 1;        // Radio
    QVariant marcado = 1;   // Check
    QVariant desmarcado = 0;
    int altura = 0; // Memo, Radio; 0 = default
};

// Base of every record screen. It edits the list's current row (the list's data set is its
// data source) and lives over the list inside the same tab. The registry declares its fields
// as a table (DefinirCampos), which the base lays out in tab order; Enter moves to the next
// field. "Gravar": pending input, required fields, the registry's checks, post (inside one
// transaction when GravarEmTransacao), reload-and-last after an insert or refresh of the row
// after an edit, the insert audit, close. "Cancelar" drops the pending change and closes.
class TFrmCadPadraoFicha : public QWidget {
    Q_OBJECT
public:
    explicit TFrmCadPadraoFicha(TFrmCadPadrao* lista);
    ~TFrmCadPadraoFicha() override;

    DataSet* DSCadastro = nullptr;
    QWidget* pnlCadastro = nullptr;
    QWidget* pnlBotoes = nullptr;
    QToolButton* btnGravar = nullptr;
    QToolButton* btnCancelar = nullptr;
    int IdTela = 0;         // taken from the list
    QString TextoAuditoria; // audit text of the pending insert
    bool GravarEmTransacao = false;

    TFrmCadPadrao* Lista() const { return FLista; }

    void DefinirCampos(const QVector<CampoFicha>& campos);
    QWidget* Controle(const QString& campo) const; // the widget of a field (null when absent)
    template <class T> T* Controle(const QString& campo) const { return dynamic_cast<T*>(Controle(campo)); }
    QLabel* Rotulo(const QString& campo) const;
    const QVector<CampoFicha>& CamposDeclarados() const { return FCampos; }

    virtual void FormShow(); // focus on the first field that can take it
    virtual void btnGravarClick();
    virtual void btnCancelarClick();

protected:
    // The registry's own checks, after the required fields; false stops the save (the
    // registry told the user and placed the focus).
    virtual bool ValidarRegistro() { return true; }
    // "Inseriu ..." text of the new row; empty: inserts are not audited.
    virtual QString TextoAuditoriaInclusao() const { return {}; }
    // Writes around the post, inside the transaction when GravarEmTransacao. False stops the
    // save; a message in erro is shown after "Erro ao gravar! Verifique com o suporte.".
    virtual bool AntesDoPost(QString& erro);
    virtual bool DepoisDoPost(QString& erro);
    // Back to the list; the screen is released.
    void FormClose();
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montarTela();
    QWidget* criarControle(const CampoFicha& c, QLabel*& rotulo);
    bool confirmarEdicoes();
    void gravarAuditoria();

    TFrmCadPadrao* FLista;
    QVector<CampoFicha> FCampos;
    QVector<QWidget*> FControles; // in the order of FCampos (null for notes)
    QVector<QLabel*> FRotulos;
    bool FFechada = false;
};
