#include "server/jobs/Console.h"

#include <cstdio>

namespace servidor::console {

QTextStream& saida() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& erros() {
    static QTextStream s(stderr);
    return s;
}

int usoErrado(const char* uso, const QString& msg) {
    if (!msg.isEmpty())
        erros() << msg << "\n";
    erros() << uso;
    erros().flush();
    return 2;
}

int falha(const QString& msg) {
    erros() << "Erro: " << msg << "\n";
    erros().flush();
    return 1;
}

} // namespace servidor::console
