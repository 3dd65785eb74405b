#pragma once
#include "core/banco/BancoDados.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace banco {

class LinhasLidas;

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
    friend class LinhasLidas;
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

// Rows kept as the database handed them over: numbers as numbers, texts and blobs as their
// bytes. A value becomes a QVariant, by the rules of Consulta::valor, only when asked for, so
// keeping many rows costs little more than reading them. Other backends keep QVariants.
class LinhasLidas {
public:
    LinhasLidas() = default;
    LinhasLidas(const LinhasLidas&) = delete;
    LinhasLidas& operator=(const LinhasLidas&) = delete;

    void limpar(int colunas = 0);
    int colunas() const { return m_colunas; }
    qsizetype linhas() const { return m_colunas ? qsizetype(m_celulas.size()) / m_colunas : 0; }

    void acrescentar(const Consulta& q);                // the current row of q, same columns
    void acrescentar(const QVector<QVariant>& valores); // one value per column
    void substituir(qsizetype linha, const Consulta& q);
    void remover(qsizetype linha);

    bool nulo(qsizetype linha, int coluna) const;
    QVariant valor(qsizetype linha, int coluna) const;

private:
    enum class Forma : unsigned char { Nulo, Inteiro, Real, Texto, Blob, Variante };
    struct Celula {
        Forma forma = Forma::Nulo;
        Consulta::Tipo tipo = Consulta::Tipo::Outro; // declared type of the column
        quint32 tamanho = 0;                         // bytes of a text or blob
        union {
            qint64 inteiro = 0;
            double real;
            const char* bytes;  // null only when SQLite gave none
            qsizetype variante; // index into m_variantes
        };
    };
    void ler(Celula* destino, const Consulta& q);
    const char* guardar(const char* p, qsizetype n);

    int m_colunas = 0;
    std::vector<Celula> m_celulas;                 // rows one after another
    std::vector<std::unique_ptr<char[]>> m_blocos; // bytes of texts and blobs; never move
    char* m_livre = nullptr;
    qsizetype m_resta = 0;
    QVector<QVariant> m_variantes;
};

} // namespace banco
