#pragma once
#include <QString>

struct sqlite3;

namespace banco {

// Registers on an open SQLite connection what the statements need from SQL Server:
//
// Scalar functions (null in gives null out): GETDATE() (local time 'yyyy-MM-dd HH:mm:ss', not
// deterministic), ISNULL, LEN, CONCAT, DATEPART, DATEADD, DATEDIFF, FORMAT(value, pattern[, culture]),
// YEAR, MONTH, DAY, CHARINDEX, REPLICATE, SPACE, FLOOR, CEILING, ROUND(x, n[, truncate]);
// the aggregate STRING_AGG(expr, sep); LIKE with SQL Server's case-insensitive pattern rules
// (% _ [abc] [a-z] [^a], accents kept distinct); and the server functions:
//   SegundosToHoraCR(s), SegundosToHoraC(s)  [-]HH:mm, hours padded to two digits and never
//                                            wrapped, seconds truncated to whole minutes; the
//                                            sign only when at least one minute is shown
//   SegundosToHora(s)                        [-]HH:mm:ss, hours padded to two digits
//   HoraCToSegundos(text)                    [-]H+:mm[:ss[.f]] or a date-time text (its time of
//                                            day) to seconds; anything else gives null
//   DataToHoraCR(date-time)                  HH:mm of its time of day
// Dates are read from 'yyyy-MM-dd', 'yyyy-MM-dd HH:mm[:ss[.fff]]' (blank or 'T'), 'HH:mm[:ss]'
// (a time of day, on 1900-01-01) and numbers (days since 1900-01-01, as SQL Server does).
//
// Table functions (eponymous virtual tables):
//   GeraCalendarioData(ini, fim)  one row per day from date(ini) to date(fim), column Data
//                                 ('yyyy-MM-dd'), ascending; no rows when ini > fim or null
//   EventoMsgMacro(cd_msg)        one row CD_EVENTO, DS_EVENTO: macro 1..9 stands for the event
//                                 of the same code (DS_EVENTO from CADASTRO_EVENTO); 123, the
//                                 free-text message, gives 0 "Mensagem livre"; any other code
//                                 0 "Sem evento"; null gives one row of nulls
//
// The same set exists on SQL Server as server/sqlserver/funcoes.sql. Returns false with the
// reason in erro (when given).
bool registrarFuncoesSqlite(sqlite3* db, QString* erro);

} // namespace banco
