// Process start to login window shown (off-screen), against a minimal Widgets program that
// shows one empty window.
#include "bench/Medicao.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

static bool rodar(const QString& programa) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TRAMELO_MEDIR_INICIO"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(programa, {});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) {
        fprintf(stderr, "Uso: bench_inicio TRAMELO JANELA_MINIMA [RODADAS]\n");
        return 2;
    }
    const int rodadas = a.size() > 3 ? a[3].toInt() : 5;
    bool ok = true;
    rodar(a[1]); // warm the file cache
    const double job = medir(rodadas, [&] { ok = rodar(a[1]) && ok; });
    const double base = medir(rodadas, [&] { ok = rodar(a[2]) && ok; });
    if (!ok) {
        fprintf(stderr, "Um dos programas não terminou como esperado.\n");
        return 1;
    }
    imprimirResultado("inicio_ate_login", job, base, 2.0);
    return 0;
}
