#include "core/uAplicacao.h"

#include "core/banco/BancoDados.h"
#include "lib/ui/uDialogos.h"

bool TAplicacao::notify(QObject* receptor, QEvent* evento) {
    try {
        return QApplication::notify(receptor, evento);
    } catch (const banco::ErroBanco& e) {
        MostrarErro(e.texto);
    } catch (const std::exception& e) {
        MostrarErro(QString::fromUtf8(e.what()));
    }
    return false;
}

void TAplicacao::MostrarErro(const QString& mensagem) {
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    TDialogos::DlgErro(mensagem);
}
