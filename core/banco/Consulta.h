#pragma once
#include "core/banco/BancoDados.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>

struct sqlite3_stmt;

namespace banco {

// A statement written once in T-SQL, run on either backend. Values of date, date-time and
// time columns come back as QDate/QDateTime/QTime on both; a null value is a valid, null
// QVariant (an invalid one only means "no such column").
// On SQLite the statement runs on the native handle of the connection, so reading a row costs
// little more than the C API itself.
class Consulta {
public:
    explicit Consulta(BancoDados& banco);
    ~Consulta();
    Consulta(const Consulta&) = delete;
    Consulta& operator=(const Consulta&) = delete;

    bool preparar(const QString& tsql);
    void definir(const QString& nome, const QVariant& valor); // binds ":nome"
    bool executar();
    bool executar(const QString& tsql) { return preparar(tsql) && executar(); }

    bool proximo();
    int colunas() const;
    QString nomeColuna(int i) const;
    int indiceColuna(const QString& nome) const;
    QVariant valor(int i) const;
    QVariant valor(const QString& nome) const { return valor(indiceColuna(nome)); }
    int linhasAfetadas() const;
    void finalizar();

    QString erro() const { return m_erro; }
    QString textoTsql() const { return m_tsql; }
    BancoDados& banco() { return m_banco; }

private:
    enum class Tipo : unsigned char { Outro, Data, DataHora, Hora };
    void lerTipos();
    void liberar();
    void erroNativo();

    BancoDados& m_banco;
    QString m_tsql;
    QString m_erro;
    QVector<Tipo> m_tipos;
    mutable QHash<QString, int> m_indices;

    // SQLite
    sqlite3_stmt* m_st = nullptr;
    bool m_linhaPendente = false; // executar() already stepped onto the first row
    bool m_executada = false;
    int m_alteradas = 0;

    // SQL Server (ODBC)
    QSqlQuery m_q;
    bool m_tiposLidos = false;
};

} // namespace banco
