#pragma once
// What the journey screens share: the session, the save error box, value conversions, the
// quick periods of the period filters (from framework/uFiltrosTela.h), a few widget builders and
// the modal hook of each screen.
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <initializer_list>
#include <span>

#include "framework/uFiltrosTela.h"

class DBMemo;
class DataSet;
class QAbstractItemModel;
class QAction;
class QDateTimeEdit;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;
class TGrade;
class TdConexao;

namespace banco {
class BancoDados;
class Consulta;
class Transacao;
} // namespace banco

// ---- Session

// The open session; raises banco::ErroBanco without one.
TdConexao& SessaoJornada();
// The session when it is connected, else null.
TdConexao* SessaoConectada();
// Client and user of the session; 0 without one.
int ClienteSessao();
int UsuarioSessao();

// Runs tsql; raises banco::ErroBanco with the statement's error.
void ExecutarOuFalhar(banco::Consulta& q, const QString& tsql);
void ExecutarOuFalhar(banco::BancoDados& b, const QString& tsql);
// Raises banco::ErroBanco when the transaction did not start / could not be committed.
void ExigirTransacao(const banco::Transacao& t);
void ConfirmarOuFalhar(banco::Transacao& t);

// ---- Save errors

// "Erro ao gravar! Verifique com o suporte."
QString TextoErroGravar();
// The error box with TextoErroGravar, a line break and the error's message.
void MostrarErroGravar(const QString& erro);
// Runs corpo; a banco::ErroBanco or other exception leaves its message in erro and gives false.
bool CapturarErro(QString& erro, const std::function<void()>& corpo);

// "Obrigatório informar uma justificativa!" when memo is blank (focused when focar); false then.
bool JustificativaInformada(QPlainTextEdit* memo, bool focar);

// ---- Values

// A date-time as a data set or a query holds it: typed, or text ("yyyy-MM-dd HH:mm:ss", ISO,
// "yyyy-MM-dd"). Invalid for null or anything else.
QDateTime ParaDataHora(const QVariant& v);
// The date of such a value; also "dd/MM/yyyy" text.
QDate ParaData(const QVariant& v);

// ---- Widgets

// A push button that is never the default one.
QPushButton* NovoBotao(QWidget* pai, const QString& nome, const QString& texto);
// A plain list grid "GGrid": no filter row, no footer, no sorting.
TGrade* NovaGradeLista(QWidget* pai, QAbstractItemModel* modelo);
// Read-only memo showing campo of the current row of ds.
DBMemo* NovoMemoLeitura(QWidget* pai, const QString& nome, DataSet* ds, const QString& campo, int altura);

struct ColunaLista {
    const char* campo;
    const char* titulo; // UTF-8
    int largura;
};
// Shows only colunas, in that order and width; camposDataHora as "dd/MM/yyyy HH:mm:ss".
void ExibirColunas(TGrade* g, std::span<const ColunaLista> colunas,
                   std::initializer_list<const char*> camposDataHora);

// Registries the lookups of the journey screens offer.
enum class CadastroPesquisa { Motorista, Grupo, Sindicato, Veiculo, JornadaPadrao, Evento, Controle };
// The lookup of the session client's rows of c into edit, searched by name (vehicles by plate);
// active rows only unless todos. Events are shared by all clients; controls are the client's
// and the shared ones (no client).
void PesquisarCadastro(QLineEdit* edit, int tecla, CadastroPesquisa c, bool todos = false);
// A lookup field over c (tag 0 = none) that opens its list on a click or a key release while
// it is enabled.
QLineEdit* NovoCampoPesquisa(QWidget* pai, const QString& nome, CadastroPesquisa c);
// The lookup of the session client's active drivers into edit.
void PesquisarMotorista(QLineEdit* edit, int tecla);

// The layout of a screen (raiz, 4-pixel margins) with a panel-coloured filter bar at its top;
// returns the bar's layout.
QHBoxLayout* MontarBarraFiltro(QWidget* tela, QVBoxLayout*& raiz, QWidget*& barra);
// A tool button of a filter bar: icon and text side by side.
QToolButton* NovoBotaoBarra(QWidget* pai, const QString& nome, const QString& texto, const QString& icone);
// "Exportar": pops up menu (created here, "ppmExportar") just below itself; the menu holds the
// grid's four export formats.
QToolButton* NovoBotaoExportar(QWidget* pai, TGrade* grade, QMenu*& menu);

// ---- Day statuses

// Background of a day by the exact name of its status event ("Trabalho", "Folga", "Falta",
// "Férias", "Feriado", "Afastamento", "Atestado"); invalid colour for any other text.
QColor CorStatusJornada(const QString& nome);

// ---- Modal hook

// The hook of one screen class (its GanchoExibir); empty outside tests.
template <class Tela> typename Tela::GanchoExibir& GanchoExibirDe() {
    static typename Tela::GanchoExibir gancho;
    return gancho;
}
