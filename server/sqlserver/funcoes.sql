-- Tramelo server functions (database TRAMELO, schema dbo). SQL Server 2016 SP1 or later.
-- The embedded SQLite database registers the same functions in C++
-- (core/banco/SqliteFuncoes.cpp); both give the same results.
--
-- Hour texts: [-]HH:mm, hours padded to two digits and never wrapped at 24 (90000 s is 25:00,
-- 360000 s is 100:00), seconds truncated to whole minutes, the sign only when at least one
-- minute is shown (-5400 s is -01:30, -30 s is 00:00). HoraCToSegundos reads such a text back,
-- so HoraCToSegundos(SegundosToHoraCR(x)) is x truncated to whole minutes with its sign.

CREATE OR ALTER FUNCTION dbo.SegundosToHoraCR(@Segundos INT)
RETURNS VARCHAR(20)
WITH SCHEMABINDING, RETURNS NULL ON NULL INPUT
AS
BEGIN
    DECLARE @Minutos BIGINT = ABS(CAST(@Segundos AS BIGINT)) / 60;
    DECLARE @Horas BIGINT = @Minutos / 60;
    RETURN CASE WHEN @Segundos < 0 AND @Minutos > 0 THEN '-' ELSE '' END
         + CASE WHEN @Horas < 10 THEN '0' ELSE '' END + CAST(@Horas AS VARCHAR(20))
         + ':' + RIGHT('0' + CAST(@Minutos % 60 AS VARCHAR(2)), 2);
END
GO

-- The same text as SegundosToHoraCR (the monitoring grids call this one).
CREATE OR ALTER FUNCTION dbo.SegundosToHoraC(@Segundos INT)
RETURNS VARCHAR(20)
WITH SCHEMABINDING, RETURNS NULL ON NULL INPUT
AS
BEGIN
    DECLARE @Minutos BIGINT = ABS(CAST(@Segundos AS BIGINT)) / 60;
    DECLARE @Horas BIGINT = @Minutos / 60;
    RETURN CASE WHEN @Segundos < 0 AND @Minutos > 0 THEN '-' ELSE '' END
         + CASE WHEN @Horas < 10 THEN '0' ELSE '' END + CAST(@Horas AS VARCHAR(20))
         + ':' + RIGHT('0' + CAST(@Minutos % 60 AS VARCHAR(2)), 2);
END
GO

-- [-]HH:mm:ss, hours padded to two digits and never wrapped at 24 (3725 s is 01:02:05).
CREATE OR ALTER FUNCTION dbo.SegundosToHora(@Segundos INT)
RETURNS VARCHAR(24)
WITH SCHEMABINDING, RETURNS NULL ON NULL INPUT
AS
BEGIN
    DECLARE @Total BIGINT = ABS(CAST(@Segundos AS BIGINT));
    DECLARE @Horas BIGINT = @Total / 3600;
    RETURN CASE WHEN @Segundos < 0 THEN '-' ELSE '' END
         + CASE WHEN @Horas < 10 THEN '0' ELSE '' END + CAST(@Horas AS VARCHAR(20))
         + ':' + RIGHT('0' + CAST(@Total / 60 % 60 AS VARCHAR(2)), 2)
         + ':' + RIGHT('0' + CAST(@Total % 60 AS VARCHAR(2)), 2);
END
GO

-- Seconds of an hour text [-]H+:mm[:ss[.fffffff]] (any number of hour digits, as written by
-- SegundosToHoraCR), of a time of day (time columns, 'HH:mm:ss' texts) or of the time of day of a
-- date-time ('yyyy-MM-dd HH:mm:ss' or 'yyyy-MM-ddTHH:mm:ss' texts, date-time columns).
-- Anything else gives NULL, as does a result outside INT.
CREATE OR ALTER FUNCTION dbo.HoraCToSegundos(@Hora SQL_VARIANT)
RETURNS INT
WITH SCHEMABINDING
AS
BEGIN
    IF @Hora IS NULL
        RETURN NULL;
    DECLARE @Tipo SYSNAME = CAST(SQL_VARIANT_PROPERTY(@Hora, 'BaseType') AS SYSNAME);
    IF @Tipo IN ('time', 'datetime', 'datetime2', 'smalldatetime', 'datetimeoffset')
        RETURN DATEDIFF(SECOND, CAST('00:00:00' AS TIME), CAST(@Hora AS TIME));
    IF @Tipo NOT IN ('varchar', 'nvarchar', 'char', 'nchar')
        RETURN NULL;

    DECLARE @Texto VARCHAR(100) = LTRIM(RTRIM(CAST(@Hora AS VARCHAR(100))));
    IF @Texto LIKE '[0123456789][0123456789][0123456789][0123456789]-[0123456789][0123456789]-[0123456789][0123456789][ T]%'
    BEGIN
        DECLARE @DataHora DATETIME2 = TRY_CONVERT(DATETIME2, @Texto);
        IF @DataHora IS NULL
            RETURN NULL;
        RETURN DATEDIFF(SECOND, CAST('00:00:00' AS TIME), CAST(@DataHora AS TIME));
    END;

    DECLARE @Sinal INT = 1;
    IF LEFT(@Texto, 1) = '-'
    BEGIN
        SET @Sinal = -1;
        SET @Texto = SUBSTRING(@Texto, 2, 100);
    END;
    -- A fraction of a second is allowed after the seconds only, and dropped.
    DECLARE @Ponto INT = CHARINDEX('.', @Texto);
    IF @Ponto > 0
    BEGIN
        DECLARE @Fracao VARCHAR(100) = SUBSTRING(@Texto, @Ponto + 1, 100);
        IF @Fracao = '' OR @Fracao LIKE '%[^0123456789]%'
            RETURN NULL;
        SET @Texto = LEFT(@Texto, @Ponto - 1);
    END;
    DECLARE @P1 INT = CHARINDEX(':', @Texto);
    IF @P1 = 0
        RETURN NULL;
    DECLARE @H VARCHAR(100) = LEFT(@Texto, @P1 - 1);
    DECLARE @Resto VARCHAR(100) = SUBSTRING(@Texto, @P1 + 1, 100);
    DECLARE @P2 INT = CHARINDEX(':', @Resto);
    DECLARE @M VARCHAR(100) = CASE WHEN @P2 = 0 THEN @Resto ELSE LEFT(@Resto, @P2 - 1) END;
    DECLARE @S VARCHAR(100) = CASE WHEN @P2 = 0 THEN '0' ELSE SUBSTRING(@Resto, @P2 + 1, 100) END;
    IF @Ponto > 0 AND @P2 = 0
        RETURN NULL;
    IF @H = '' OR @M = '' OR @S = '' OR LEN(@H) > 9 OR LEN(@M) > 9 OR LEN(@S) > 9
       OR @H LIKE '%[^0123456789]%' OR @M LIKE '%[^0123456789]%' OR @S LIKE '%[^0123456789]%'
        RETURN NULL;
    DECLARE @Resultado BIGINT = @Sinal * (CAST(@H AS BIGINT) * 3600 + CAST(@M AS BIGINT) * 60 + CAST(@S AS BIGINT));
    IF @Resultado < -2147483648 OR @Resultado > 2147483647
        RETURN NULL;
    RETURN CAST(@Resultado AS INT);
END
GO

-- HH:mm of the time of day of a date-time (a date alone gives 00:00).
CREATE OR ALTER FUNCTION dbo.DataToHoraCR(@Data DATETIME2)
RETURNS VARCHAR(5)
WITH SCHEMABINDING, RETURNS NULL ON NULL INPUT
AS
BEGIN
    RETURN CONVERT(VARCHAR(5), @Data, 108);
END
GO

-- One row per day from the date of @DataIni to the date of @DataFim, both included, column Data.
-- No rows when @DataIni falls on a later day than @DataFim or either is NULL. Callers order by Data.
-- Inline, with a numbers table made of cross joins (no recursion, so no MAXRECURSION limit).
CREATE OR ALTER FUNCTION dbo.GeraCalendarioData(@DataIni DATETIME2, @DataFim DATETIME2)
RETURNS TABLE
AS
RETURN
    WITH Digitos (n) AS (
        SELECT n FROM (VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9)) AS V (n)
    ),
    Numeros (n) AS (
        SELECT TOP (ISNULL(CASE WHEN CAST(@DataIni AS DATE) <= CAST(@DataFim AS DATE)
                                THEN DATEDIFF(DAY, CAST(@DataIni AS DATE), CAST(@DataFim AS DATE)) + 1 END, 0))
               ROW_NUMBER() OVER (ORDER BY (SELECT NULL)) - 1
        FROM Digitos AS D1
        CROSS JOIN Digitos AS D2
        CROSS JOIN Digitos AS D3
        CROSS JOIN Digitos AS D4
        CROSS JOIN Digitos AS D5
        CROSS JOIN Digitos AS D6
        CROSS JOIN Digitos AS D7
    )
    SELECT CAST(DATEADD(DAY, CAST(n AS INT), CAST(@DataIni AS DATE)) AS DATE) AS Data
    FROM Numeros;
GO

-- The journey event a terminal message or macro code stands for; always exactly one row.
--   CD_MSG 1 to 9   the event of the same code; DS_EVENTO from CADASTRO_EVENTO (NULL when the
--                   catalogue has no such event)
--   CD_MSG 123      a free-text message: CD_EVENTO 0, DS_EVENTO 'Mensagem livre'
--   any other code  CD_EVENTO 0 (the message carries no event), DS_EVENTO 'Sem evento'
--   NULL            CD_EVENTO NULL, DS_EVENTO NULL
CREATE OR ALTER FUNCTION dbo.EventoMsgMacro(@CD_MSG INT)
RETURNS TABLE
AS
RETURN
    SELECT M.CD_EVENTO,
           CASE WHEN M.CD_EVENTO > 0 THEN E.DS_EVENTO ELSE M.DS_FIXO END AS DS_EVENTO
    FROM (SELECT CASE WHEN @CD_MSG IS NULL THEN NULL
                      WHEN @CD_MSG BETWEEN 1 AND 9 THEN @CD_MSG
                      ELSE 0 END AS CD_EVENTO,
                 CASE WHEN @CD_MSG IS NULL OR @CD_MSG BETWEEN 1 AND 9 THEN NULL
                      WHEN @CD_MSG = 123 THEN N'Mensagem livre'
                      ELSE N'Sem evento' END AS DS_FIXO) AS M
    LEFT JOIN dbo.CADASTRO_EVENTO AS E ON E.CD_EVENTO = M.CD_EVENTO AND M.CD_EVENTO > 0;
