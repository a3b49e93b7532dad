-- The result table of the multi-column detailed ledger, empty: the base
-- columns (the read's order keys first: the voucher's date and place, the
-- line's keys, the voucher's number; then the line's account, text and
-- amounts, the running balance the client fills, the date's month and day,
-- the period, the period's number and name, the unit's name and the
-- currency's display format) followed by the eight fields of every column. The order
-- keys lead so that a sort of the wide rows reaches them without stepping
-- over the columns before them in every compare. Every column is cast to
-- its type, so the table and its reader have their types whatever rows
-- follow (the opening row, first, has no voucher).
IF OBJECT_ID('tempdb..#TGLCoteDetailed') IS NOT NULL DROP TABLE #TGLCoteDetailed
SELECT CAST(NULL AS datetime) AS DocDate, CAST(NULL AS int) AS DocIndex, CAST(NULL AS int) AS DocEntry,
    CAST(NULL AS int) AS DocIt, CAST(NULL AS nvarchar(40)) AS DocSNum, CAST(NULL AS nvarchar(40)) AS RowID,
    CAST(NULL AS int) AS ItAcctID, CAST(NULL AS bit) AS SumTag, CAST(NULL AS nvarchar(256)) AS Explanation,
    CAST(NULL AS nvarchar(8)) AS CurrCode, CAST(NULL AS nvarchar(8)) AS UMCode,
    CAST(NULL AS numeric(19,6)) AS DebitQty, CAST(NULL AS numeric(19,6)) AS Debit, CAST(NULL AS numeric(19,6)) AS DebitFC,
    CAST(NULL AS numeric(19,6)) AS CreditQty, CAST(NULL AS numeric(19,6)) AS Credit, CAST(NULL AS numeric(19,6)) AS CreditFC,
    CAST(NULL AS numeric(19,6)) AS BalanceQty, CAST(NULL AS numeric(19,6)) AS BalancePrice, CAST(NULL AS char(1)) AS DC,
    CAST(NULL AS numeric(19,6)) AS Balance, CAST(NULL AS numeric(19,6)) AS BalanceFC,
    CAST(NULL AS int) AS DocMonth, CAST(NULL AS int) AS DocDay, CAST(NULL AS int) AS PeriodID,
    CAST(NULL AS int) AS PeriodNo, CAST(NULL AS nvarchar(50)) AS PeriodName, CAST(NULL AS nvarchar(16)) AS UMName,
    CAST(NULL AS int) AS DeciDigit, CAST(NULL AS nvarchar(50)) AS FormatStr @FieldDefs
INTO #TGLCoteDetailed
WHERE 1 = 0
