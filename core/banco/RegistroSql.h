#pragma once
#include <QString>

namespace banco {

// Records each distinct statement a process runs (canonical T-SQL) into the file named by
// TRAMELO_REGISTRO_SQL, one JSON string per line, so the build can syntax-check them.
class RegistroSql {
public:
    static void registrar(const QString& tsql);
    static QString canonico(const QString& tsql); // ":nome" placeholders become "@nome"
};

} // namespace banco
