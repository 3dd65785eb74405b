#pragma once
#include <QString>
#include <QStringList>

namespace banco {
struct OpcoesBanco;
}

namespace servidor {

// "processar", "executar" and "fila" of tramelo-servidor. Returns the exit code
// (0 success, 2 bad arguments with a usage text, 1 other failure).
int ExecutarComandoJobs(const QString& comando, const QStringList& args);
bool EhComandoJobs(const QString& comando);

// SQL Server options from the tramelo.ini and confi.txt of a folder, as the client builds them;
// the password comes from TRAMELO_DB_SENHA.
bool OpcoesSqlServerDaPasta(const QString& pasta, banco::OpcoesBanco* opcoes, QString* erro);

} // namespace servidor
