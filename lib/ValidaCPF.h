#pragma once
// CPF (Brazilian individual taxpayer number) check.

#include <QString>

// True when the text is exactly eleven digits 0-9, not all equal, whose two check digits are right.
bool CPFValido(const QString& cpf);
