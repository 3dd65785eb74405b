#pragma once
// The shared journey writes: SQL literals, manual events, recalculation requests, standard
// journeys, and the two small helpers of the monitoring grid. None of them opens a
// transaction; callers that write several rows for one change wrap them in banco::Transacao.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace banco {
class BancoDados;
}

// Edit states of JORNADA_POSICAO.VL_EDITADO and history kinds of VL_ORIGEM_HISTORICO.
namespace EstadoEvento {
constexpr int Original = 0;
constexpr int Inserido = 1;
constexpr int Editado = 2;
constexpr int Excluido = 3;
constexpr int Restaurado = 4;
} // namespace EstadoEvento

// Origins of VL_ORIGEM.
namespace OrigemEvento {
constexpr int Posicao = 1;
constexpr int Procedimento = 2;
constexpr int Usuario = 3;
constexpr int Automacao = 4;
} // namespace OrigemEvento

// Event codes with a fixed meaning in the client.
namespace CodEvento {
constexpr int InicioJornada = 1;
constexpr int FimJornada = 2;
constexpr int Refeicao = 3;
constexpr int Descanso = 4;
constexpr int Direcao = 5;
constexpr int Parado = 7;
constexpr int ParadaEspera = 8;
constexpr int ForaJornada = 9;
} // namespace CodEvento

// "Original", "Inserido", "Editado", "Excluído", "Restaurado" (empty for other values).
QString RotuloEdicao(int vlOrigemHistorico);
// "Posição", "Procedimento", "Usuário", "Automação" (empty for other values).
QString RotuloOrigem(int vlOrigem);
// T-SQL CASE expressions giving the same labels, for list statements.
QString CaseRotuloEdicao(const QString& coluna);
QString CaseRotuloOrigem(const QString& coluna);

// null (bare word) before 2000-01-01 00:00:00 or for an invalid value; else 'YYYY-MM-DD hh:mm:ss'.
QString DataHoraSQL(const QDateTime& valor);
// The same rule; 'YYYY-MM-DD'.
QString DataSQL(const QDateTime& valor);
QString DataSQL(const QDate& valor);
// The date-time a DataHoraSQL text denotes (invalid for null or a malformed text).
QDateTime TextoSQLToDataHora(const QString& texto);

// Inserts a manual event (VL_EDITADO 1, VL_ORIGEM 3) and its history row of kind 1; returns
// the new key, taken from the insert itself. Raises banco::ErroBanco.
qint64 InsereEventoManual(int cdMotorista, int cdVeiculo, int cdEvento, int cdCliente, int cdUsuario,
                          const QString& inicioSQL, const QString& posicao, const QString& justificativa,
                          banco::BancoDados& conexao);

// Queues every day from primeiroSQL to ultimoSQL (DataSQL literals) for the driver with origin
// "E". Errors are shown in a plain message box; returns false then (callers carry on).
bool InsereFilaReprocessamento(const QString& primeiroSQL, const QString& ultimoSQL, int cdMotorista,
                               int cdUsuario, banco::BancoDados& conexao);

// Inserts the events of a standard journey for one driver on one day. dia: text whose first
// 10 characters are the date as dd/MM/yyyy. Nothing is checked or queued. Raises banco::ErroBanco.
// The random draw can be replaced (tests): it returns a whole number from 0 to 9.
void AplicaJornadaPadrao(int cdPadrao, int cdMotorista, int cdVeiculo, int cdUsuario, const QString& dia,
                         const QString& justificativa, bool aleatorio, banco::BancoDados& conexao);
using SorteioMinutos = int (*)();
void DefinirSorteioMinutos(SorteioMinutos sorteio); // null = the standard generator

// Status group of a current event: 10 journey open, 13/15 off journey, others unchanged.
int StatusJornadaEvento(int cdEvento, bool bQuinze);
// Day within a cycle, from 1; a length below 1 counts as 1.
int DiaDoCiclo(int comprimento, const QDate& data, const QDate& primeiro);
