#pragma once
// Console output of tramelo-servidor's commands.
#include <QString>
#include <QTextStream>

namespace servidor::console {

QTextStream& saida();
QTextStream& erros();
// Writes msg (when given) and the usage text to stderr; returns 2.
int usoErrado(const char* uso, const QString& msg = {});
// Writes "Erro: msg" to stderr; returns 1.
int falha(const QString& msg);

} // namespace servidor::console
