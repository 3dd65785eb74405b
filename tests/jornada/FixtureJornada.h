#pragma once
// What the journey tests share on top of FixtureSessao: statements that warn when they fail,
// query rows as text, the driver and vehicle rows they need and a trigger that makes a table
// refuse inserts.
#include "core/banco/BancoDados.h"
#include "core/banco/Consulta.h"
#include "tests/comum/BancoTeste.h"
#include "tests/comum/SessaoTeste.h"

#include <QStringList>
#include <QVariant>

class FixtureJornada : public FixtureSessao {
protected:
    // How a row shows a null value, and whether real numbers go as QString::number.
    explicit FixtureJornada(QString textoNulo = QStringLiteral("null"), bool realCurto = false)
        : m_textoNulo(std::move(textoNulo)), m_realCurto(realCurto) {}

    bool sql(const QString& tsql) {
        QString erro;
        const bool ok = BancoTeste::executar(banco(), tsql, &erro);
        if (!ok)
            qWarning("%s: %s", qPrintable(tsql), qPrintable(erro));
        return ok;
    }
    // A statement as SQLite reads it (no T-SQL translation).
    bool nativo(const QString& s) {
        QString erro;
        const bool ok = banco().executarNativo(s, &erro);
        if (!ok)
            qWarning("%s: %s", qPrintable(s), qPrintable(erro));
        return ok;
    }
    QVariant escalar(const QString& tsql) { return m_sessao->ExecutaComandoScalar(tsql); }
    int contar(const QString& tabela) {
        return escalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)).toInt();
    }

    QString texto(const QVariant& v) const {
        if (!v.isValid() || v.isNull())
            return m_textoNulo;
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (m_realCurto && v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble());
        return v.toString();
    }
    // Rows of a query, columns joined by "|"; {"ERRO"} when it cannot run.
    QStringList linhas(const QString& tsql) {
        QStringList r;
        banco::Consulta q(banco());
        if (!q.executar(tsql)) {
            qWarning("%s: %s", qPrintable(tsql), qPrintable(q.erro()));
            return {QStringLiteral("ERRO")};
        }
        while (q.proximo()) {
            QStringList c;
            for (int i = 0; i < q.colunas(); ++i)
                c << texto(q.valor(i));
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }

    // A driver of cliente; sindicato 0 leaves it empty.
    bool inserirMotorista(int codigo, const QString& nome, int cliente, bool ativo = true,
                          int sindicato = 0) {
        return sql(
            QStringLiteral("INSERT INTO CADASTRO_MOTORISTAS (CD_MOTORISTA, DS_NOME, CD_CLIENTE, VL_ATIVO%1) "
                           "VALUES (%2, '%3', %4, %5%6)")
                .arg(sindicato ? QStringLiteral(", CD_SINDICATO") : QString())
                .arg(codigo)
                .arg(nome)
                .arg(cliente)
                .arg(ativo ? 1 : 0)
                .arg(sindicato ? QStringLiteral(", %1").arg(sindicato) : QString()));
    }
    // A vehicle of cliente; motorista below 0 leaves the driver empty.
    bool inserirVeiculo(int codigo, const QString& placa, int cliente, int motorista = -1,
                        bool ativo = true) {
        return sql(
            QStringLiteral("INSERT INTO CADASTRO_VEICULOS (CD_VEICULO, DS_PLACA, CD_CLIENTE, VL_ATIVO%1) "
                           "VALUES (%2, '%3', %4, %5%6)")
                .arg(motorista >= 0 ? QStringLiteral(", CD_MOTORISTA") : QString())
                .arg(codigo)
                .arg(placa)
                .arg(cliente)
                .arg(ativo ? 1 : 0)
                .arg(motorista >= 0 ? QStringLiteral(", %1").arg(motorista) : QString()));
    }

    // Inserts into tabela fail with mensagem (only those where condicao holds, when given) until
    // removerFalha(). quando: "BEFORE" or "AFTER".
    bool criarFalha(const QString& tabela, const QString& condicao = {},
                    const QString& mensagem = QStringLiteral("falha simulada"),
                    const QString& quando = QStringLiteral("BEFORE")) {
        return nativo(
            QStringLiteral(
                "CREATE TRIGGER falha_simulada %1 INSERT ON %2 %3BEGIN SELECT RAISE(ABORT, '%4'); END")
                .arg(quando, tabela,
                     condicao.isEmpty() ? QString() : QStringLiteral("WHEN %1 ").arg(condicao), mensagem));
    }
    bool removerFalha() { return nativo(QStringLiteral("DROP TRIGGER IF EXISTS falha_simulada")); }

private:
    QString m_textoNulo;
    bool m_realCurto;
};
