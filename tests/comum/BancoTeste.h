#pragma once
#include "core/banco/BancoDados.h"

#include <QString>
#include <QStringList>
#include <memory>

// A fresh embedded database built from the catalogue, in a folder the test owns.
namespace BancoTeste {
banco::OpcoesBanco opcoes(const QString& pasta, const QString& nome = QStringLiteral("teste"));
// Creates the files (schema and reference data only) and returns an open connection.
std::unique_ptr<banco::BancoDados> criar(const QString& pasta, const QString& nome = QStringLiteral("teste"),
                                         const QString& conexao = QStringLiteral("teste"));
// tramelo-servidor run with these arguments: exit code (-1 when it crashed), stdout, stderr.
struct ExecucaoCli {
    int codigo = -1;
    QString saida, erro;
};
ExecucaoCli executarServidor(const QStringList& args);
// Runs T-SQL with no parameters; fails the test through QVERIFY-friendly bool.
bool executar(banco::BancoDados& b, const QString& tsql, QString* erro = nullptr);
} // namespace BancoTeste
