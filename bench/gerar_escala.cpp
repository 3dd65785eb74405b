// gerar-escala ARQUIVO [--motoristas N] [--dias D]
#include "bench/GeradorEscala.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList a = app.arguments().mid(1);
    if (a.isEmpty()) {
        fprintf(stderr, "Uso: gerar-escala ARQUIVO [--motoristas N] [--dias D]\n");
        return 2;
    }
    ParametrosEscala p;
    const QString arquivo = a.takeFirst();
    for (int i = 0; i + 1 < a.size(); i += 2) {
        if (a[i] == QLatin1String("--motoristas"))
            p.motoristas = a[i + 1].toInt();
        else if (a[i] == QLatin1String("--dias"))
            p.dias = a[i + 1].toInt();
    }
    if (p.motoristas <= 0 || p.dias <= 0) {
        fprintf(stderr, "Tamanho inválido.\n");
        return 2;
    }
    QString erro;
    if (!gerarEscala(arquivo, p, &erro)) {
        fprintf(stderr, "Erro: %s\n", qPrintable(erro));
        return 1;
    }
    printf("Banco de escala: %s (%d motoristas x %d dias)\n", qPrintable(arquivo), p.motoristas, p.dias);
    return 0;
}
