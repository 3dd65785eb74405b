#pragma once
#include "core/TdConexao.h"
#include "lib/ui/uDialogos.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>
#include <memory>

class QLineEdit;
class QWidget;
class TGrade;

// What the screen tests share: a session over a fresh database, the audit trail and the
// captured dialogs, and typing as a user would.
namespace SessaoTeste {
// A session over a new database in pasta; nullptr when the database could not be built.
std::unique_ptr<TdConexao> criar(const QString& pasta, const QString& nome, const QString& conexao);
// Logs "Ana" of "Transportes Teste" in as usuario of cliente.
void entrar(TdConexao& sessao, int usuario, int cliente);
// LOG_AUDITORIA as "cliente/usuario/tela descricao", oldest first.
QStringList auditorias(banco::BancoDados& banco);
// The texts of the captured messages of one kind.
QStringList mensagens(CapturaDialogos& dialogos, TDialogos::Tipo tipo);
// Types text key by key; characters outside ASCII go as key events carrying their text.
void digitar(QWidget* w, const QString& texto);
// Types over the whole text of an edit (masked ones too), as a user who selects it first.
void digitarSobre(QLineEdit* e, const QString& texto);
// Every row the lookup dialog offers (search text cleared) when abrir opens it, sorted.
QStringList oferecidosNaPesquisa(const std::function<void()>& abrir);
// Searches busca in the lookup that abrir opens and confirms the first row found.
void escolherNaPesquisa(const QString& busca, const std::function<void()>& abrir);
// A click on the cell of a grid's source row under the column of campo.
void clicarCelula(TGrade* g, int linha, const QString& campo);

struct Linha {
    const char* nome;
    const char* primeiro;
    const char* segundo;
};
// A data table of two string columns.
void tabela(const char* coluna1, const char* coluna2, std::initializer_list<Linha> linhas);
} // namespace SessaoTeste

// Base of a screen test class: a session over its own database and the captured dialogs.
class FixtureSessao {
protected:
    QTemporaryDir m_dir;
    std::unique_ptr<TdConexao> m_sessao;
    std::unique_ptr<CapturaDialogos> m_dialogos;

    // Builds the database, the session (not logged in) and the dialog capture.
    bool abrirSessao(const QString& nome, const QString& conexao);
    banco::BancoDados& banco() { return m_sessao->Banco(); }
    bool sql(const QString& tsql);
    QStringList auditorias() { return SessaoTeste::auditorias(banco()); }
    QStringList mensagens(TDialogos::Tipo tipo) const { return SessaoTeste::mensagens(*m_dialogos, tipo); }
    // A trigger "recusa" that refuses every quando ("INSERT", "UPDATE", "DELETE") on tabela with
    // "recusado pelo banco"; removerGatilho drops it.
    bool criarGatilhoRecusa(const QString& tabela, const QString& quando = QStringLiteral("INSERT"));
    void removerGatilho();
};
