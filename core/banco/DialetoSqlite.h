#pragma once
#include <QString>

namespace banco {

// Turns a statement written in T-SQL into the text SQLite runs, by a token-level rewrite of a
// closed list of constructs. String literals, [bracketed] and "quoted" names, and :nome
// placeholders are never changed; comments are dropped.
//
//  - WITH (NOLOCK), WITH(NOLOCK) and a bare (NOLOCK) table hint are dropped;
//  - dbo. is dropped, so X.dbo.T becomes X.T;
//  - ISNULL( becomes IFNULL( (ISNULL is a keyword in SQLite);
//  - TOP n / TOP (expr) right after SELECT [DISTINCT|ALL] becomes LIMIT n at the end of that same
//    select (after its ORDER BY). Parentheses are tracked, so a subquery keeps its own limit.
//    A select with TOP that is one branch of a UNION/EXCEPT/INTERSECT is wrapped as
//    SELECT * FROM (branch LIMIT n), so the limit stays with its branch; an ORDER BY after the
//    last branch stays with the whole compound. TOP ... PERCENT and TOP ... WITH TIES are left as
//    they are;
//  - the first argument of DATEPART/DATEADD/DATEDIFF is quoted: DATEPART(WEEKDAY, x) becomes
//    DATEPART('WEEKDAY', x);
//  - CAST(x AS DATE) becomes date(x), CAST(x AS DATETIME|DATETIME2|SMALLDATETIME) datetime(x),
//    CAST(x AS TIME) time(x) (x may hold nested parentheses; an optional precision is accepted);
//  - INSERT INTO T (...) OUTPUT INSERTED.K[, INSERTED.L] VALUES|SELECT ... becomes
//    INSERT INTO T (...) VALUES|SELECT ... RETURNING K[, L] (OUTPUT ... INTO is left as it is).
// Anything else passes through unchanged. Pure and thread-safe.
class DialetoSqlite {
public:
    static QString reescrever(const QString& tsql);
};

} // namespace banco
