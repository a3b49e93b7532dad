-- SysTag: QX
-- SqlTag: FINOpeningBalanceRows
-- rights: 2003 | guarded
-- reads: T0100035, T0100045, T0102010, T0211007

-- The opening balance entry's rows of one currency, computed from the
-- load's snapshot #TInitStored of the stored balance rows and its scope
-- #TInitScope (the start period and the currency, one row), both made by
-- modules/bookssetup/batches/OB_cmSnapshot.sql: the rows shown are the rows
-- the save's check compares with, and no work table is written for them
-- (the save writes work rows of the accounts it saves only). Same columns
-- and types as QX_FINOpeningBalance.
-- X, each stored row of the start period, holds the stored values with its
-- account's direction in InitDC, its sign S (-1 unless InitDC is 'D'), the
-- year columns turned into the turnover before the period and the
-- year-start balance before the direction (opening - turnover debit +
-- turnover credit); the row then shows the opening in the account's
-- direction, the year-start balance on the side its home amount falls (DC
-- "D", "C", or "E" when it is zero), the prices, zero as NULL. X is
-- computed once per row: its TOP keeps it a step of its own (neither
-- backend merges a limited subquery), where merged each use of its
-- year-start balance would compute the balance again. Each value is chosen
-- by CASE, not multiplied by a sign, so it keeps its decimal type. The
-- scope row joins the currency once (PC), not once per account row. Then
-- an empty row for every leaf account of the currency without a stored
-- row.
SELECT CAST(CAST(X.AcctID AS nvarchar(20)) + '-' + PC.CurrCode AS nvarchar(64)) AS RowID, X.AcctID,
    CAST(PC.CurrCode AS nvarchar(8)) AS CurrCode,
    CAST(CASE WHEN X.InitBalanceQty = 0 THEN NULL WHEN X.S < 0 THEN 0 - X.InitBalanceQty ELSE X.InitBalanceQty END AS numeric(19,6)) AS InitBalanceQty,
    CAST(CASE WHEN X.InitBalance = 0 THEN NULL WHEN X.S < 0 THEN 0 - X.InitBalance ELSE X.InitBalance END AS numeric(19,6)) AS InitBalance,
    CAST(CASE WHEN X.InitBalanceFC = 0 THEN NULL WHEN X.S < 0 THEN 0 - X.InitBalanceFC ELSE X.InitBalanceFC END AS numeric(19,6)) AS InitBalanceFC,
    CAST(CASE WHEN ISNULL(X.InitBalanceQty, 0) <> 0 AND ISNULL(X.InitBalanceFC, 0) <> 0
        THEN ROUND(X.InitBalanceFC / X.InitBalanceQty, 6) ELSE NULL END AS numeric(19,6)) AS InitBalancePrice,
    CAST(X.InitDC AS nvarchar(1)) AS InitDC, X.DebitQty, X.Debit, X.DebitFC, X.CreditQty, X.Credit, X.CreditFC,
    CAST(CASE WHEN X.YearDebitQty = 0 THEN NULL ELSE X.YearDebitQty END AS numeric(19,6)) AS YearDebitQty,
    CAST(CASE WHEN X.YearDebit = 0 THEN NULL ELSE X.YearDebit END AS numeric(19,6)) AS YearDebit,
    CAST(CASE WHEN X.YearDebitFC = 0 THEN NULL ELSE X.YearDebitFC END AS numeric(19,6)) AS YearDebitFC,
    CAST(CASE WHEN X.YearCreditQty = 0 THEN NULL ELSE X.YearCreditQty END AS numeric(19,6)) AS YearCreditQty,
    CAST(CASE WHEN X.YearCredit = 0 THEN NULL ELSE X.YearCredit END AS numeric(19,6)) AS YearCredit,
    CAST(CASE WHEN X.YearCreditFC = 0 THEN NULL ELSE X.YearCreditFC END AS numeric(19,6)) AS YearCreditFC,
    CAST(CASE WHEN X.BalanceQty = 0 THEN NULL WHEN X.Balance > 0 OR (X.Balance = 0 AND X.S > 0) THEN X.BalanceQty ELSE 0 - X.BalanceQty END AS numeric(19,6)) AS BalanceQty,
    CAST(CASE WHEN X.Balance = 0 THEN NULL WHEN X.Balance < 0 THEN 0 - X.Balance ELSE X.Balance END AS numeric(19,6)) AS Balance,
    CAST(CASE WHEN X.BalanceFC = 0 THEN NULL WHEN X.Balance > 0 OR (X.Balance = 0 AND X.S > 0) THEN X.BalanceFC ELSE 0 - X.BalanceFC END AS numeric(19,6)) AS BalanceFC,
    CAST(CASE WHEN X.BalanceQty <> 0 AND X.BalanceFC <> 0 THEN ROUND(X.BalanceFC / X.BalanceQty, 6) ELSE NULL END AS numeric(19,6)) AS BalancePrice,
    CAST(CASE WHEN X.Balance = 0 THEN 'E' WHEN (X.S > 0 AND X.Balance < 0) OR (X.S < 0 AND X.Balance > 0)
        THEN (CASE WHEN X.S > 0 THEN 'C' ELSE 'D' END) ELSE X.InitDC END AS nvarchar(1)) AS DC,
    X.Levels, X.AcctType, X.LevelCode, X.AcctCode, X.AcctName, X.FullName, X.ACItemDesc, X.ACItemFormat, X.AcctDC,
    X.IsNode, X.Frozen, X.QtyEnter, X.IsCashFlow, X.AcctCurrCode,
    CAST(U.UMName AS nvarchar(16)) AS UMName,
    PC.CurrName, PC.DeciDigit, PC.FormatStr
FROM (SELECT TOP 2147483647 TB.AcctID, CASE WHEN ISNULL(A.DC, 'D') <> 'D' THEN A.DC ELSE 'D' END AS InitDC,
    CASE WHEN ISNULL(A.DC, 'D') <> 'D' THEN -1 ELSE 1 END AS S,
    TB.InitBalanceQty, TB.InitBalance, TB.InitBalanceFC,
    TB.DebitQty, TB.Debit, TB.DebitFC, TB.CreditQty, TB.Credit, TB.CreditFC,
    ROUND(ISNULL(TB.YearDebitQty, 0) - ISNULL(TB.DebitQty, 0), 6) AS YearDebitQty,
    ROUND(ISNULL(TB.YearDebit, 0) - ISNULL(TB.Debit, 0), 6) AS YearDebit,
    ROUND(ISNULL(TB.YearDebitFC, 0) - ISNULL(TB.DebitFC, 0), 6) AS YearDebitFC,
    ROUND(ISNULL(TB.YearCreditQty, 0) - ISNULL(TB.CreditQty, 0), 6) AS YearCreditQty,
    ROUND(ISNULL(TB.YearCredit, 0) - ISNULL(TB.Credit, 0), 6) AS YearCredit,
    ROUND(ISNULL(TB.YearCreditFC, 0) - ISNULL(TB.CreditFC, 0), 6) AS YearCreditFC,
    ROUND(ISNULL(TB.InitBalanceQty, 0) - ISNULL(TB.YearDebitQty, 0) + ISNULL(TB.DebitQty, 0) + ISNULL(TB.YearCreditQty, 0) - ISNULL(TB.CreditQty, 0), 6) AS BalanceQty,
    ROUND(ISNULL(TB.InitBalance, 0) - ISNULL(TB.YearDebit, 0) + ISNULL(TB.Debit, 0) + ISNULL(TB.YearCredit, 0) - ISNULL(TB.Credit, 0), 6) AS Balance,
    ROUND(ISNULL(TB.InitBalanceFC, 0) - ISNULL(TB.YearDebitFC, 0) + ISNULL(TB.DebitFC, 0) + ISNULL(TB.YearCreditFC, 0) - ISNULL(TB.CreditFC, 0), 6) AS BalanceFC,
    A.Levels, A.AcctType, A.LevelCode, A.AcctCode, A.AcctName, A.FullName, A.ACItemDesc, A.ACItemFormat, A.DC AS AcctDC,
    A.IsNode, A.Frozen, A.QtyEnter, A.IsCashFlow, A.CurrCode AS AcctCurrCode, A.UMCode
    FROM #TInitStored TB LEFT JOIN T0102010 A ON A.AcctID = TB.AcctID
    WHERE TB.PeriodID = (SELECT S.PeriodID FROM #TInitScope S)) X
CROSS JOIN (SELECT TOP 1 P.PeriodID, P.CurrCode, C.CurrName, C.DeciDigit, C.FormatStr
    FROM #TInitScope P LEFT JOIN T0100035 C ON C.CurrCode = P.CurrCode) PC
LEFT JOIN T0100045 U ON U.UMCode = X.UMCode
UNION ALL
SELECT CAST(CAST(A.AcctID AS nvarchar(20)) + '-' + PC.CurrCode AS nvarchar(64)), A.AcctID, CAST(PC.CurrCode AS nvarchar(8)),
    CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)),
    CAST(CASE WHEN ISNULL(A.DC, 'D') <> 'D' THEN A.DC ELSE 'D' END AS nvarchar(1)),
    CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)),
    CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)),
    CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)),
    CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)),
    CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)),
    CAST('E' AS nvarchar(1)),
    A.Levels, A.AcctType, A.LevelCode, A.AcctCode, A.AcctName, A.FullName, A.ACItemDesc, A.ACItemFormat, A.DC,
    A.IsNode, A.Frozen, A.QtyEnter, A.IsCashFlow, A.CurrCode,
    CAST(U.UMName AS nvarchar(16)),
    PC.CurrName, PC.DeciDigit, PC.FormatStr
FROM T0102010 A
CROSS JOIN (SELECT TOP 1 P.PeriodID, P.CurrCode, C.CurrName, C.DeciDigit, C.FormatStr
    FROM #TInitScope P LEFT JOIN T0100035 C ON C.CurrCode = P.CurrCode) PC
LEFT JOIN T0100045 U ON U.UMCode = A.UMCode
WHERE A.IsNode = 1 AND (A.CurrCode = 'ALLCUR' OR A.CurrCode = PC.CurrCode)
  AND NOT EXISTS (SELECT 1 FROM #TInitStored S WHERE S.AcctID = A.AcctID AND S.PeriodID = PC.PeriodID)
