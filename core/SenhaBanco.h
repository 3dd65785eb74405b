#pragma once
#include <QString>

// The SQL Server password lives in the system keychain, else in TRAMELO_DB_SENHA.
namespace SenhaBanco {
QString chave(const QString& servidor, const QString& usuario);
// Empty when neither the keychain nor the environment has it.
QString ler(const QString& servidor, const QString& usuario);
bool gravar(const QString& servidor, const QString& usuario, const QString& senha, QString* erro);
} // namespace SenhaBanco
