#pragma once
#include "core/banco/OpcoesBanco.h"

#include <QByteArray>
#include <QString>

// Settings of tramelo.ini beside the executable, with compiled-in defaults.
struct Configuracao {
    banco::TipoBanco tipo = banco::TipoBanco::SqlServer;
    QString arquivoSqlite;     // absolute
    QString driverOdbc;        // empty = platform default
    QString usuarioBanco = QStringLiteral("sa");
    QByteArray chavePadrao;    // empty = built-in default
    QByteArray chaveAlternativa;

    static Configuracao ler(const QString& pastaApp);
};
