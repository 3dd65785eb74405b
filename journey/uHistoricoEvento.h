#pragma once
// History of hand-made changes to journey events.
#include <QString>

namespace banco {
class BancoDados;
}

// Copies the current JORNADA_POSICAO row of the key into JORNADA_POSICAO_HISTORICO with the
// given kind, user and justification; nothing when no row has the key. Raises banco::ErroBanco.
void GravaHistoricoEvento(qint64 cdJornadaPosicao, int vlOrigemHistorico, int cdUsuario,
                          const QString& justificativa, banco::BancoDados& conexao);
