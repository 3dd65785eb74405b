#pragma once
#include <QDate>
#include <QString>

// Builds an embedded database of the requested size for the benchmarks.
struct ParametrosEscala {
    int motoristas = 2000;
    int dias = 31;
    QDate inicio = QDate(2026, 11, 1);
};

bool gerarEscala(const QString& arquivo, const ParametrosEscala& p, QString* erro);
