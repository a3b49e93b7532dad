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
-- T, the rows shown: every account of the chart with its stored row of the
-- start period, where it has one or is a leaf account of the currency (or of
-- every currency), and the stored rows of accounts no longer in the chart: one
-- FULL JOIN of the snapshot and the chart, the snapshot's rows of the start
-- period matched by account (a row of the year period, or of an account no
-- longer in the chart, stays on its own; only the latter is shown). The
-- snapshot drives it, each of its rows finding its account by the chart's key,
-- so SQLite needs no index on the snapshot; a UNION ALL of the matched rows
-- and the unmatched ones passed every matched row's 34 columns through one
-- more step (5 ms at 5 000 rows on SQLite). X holds T's stored values with the
-- account's direction in InitDC, its sign S (-1 unless InitDC is 'D'), the
-- year columns turned into the turnover before the period and the year-start
-- balance before the direction (opening - turnover debit + turnover credit);
-- the row then shows the opening in the account's direction, the year-start
-- balance on the side its home amount falls (DC "D", "C", or "E" when it is
-- zero), the prices, zero as NULL (an account without a stored row: every
-- value NULL, DC "E"). X is computed once per row: its TOP keeps it a step of
-- its own (neither backend merges a limited subquery), where merged each use
-- of its year-start balance would compute the balance again. Each value is
-- chosen by CASE, not multiplied by a sign, so it keeps its decimal type. The
-- scope row joins the currency once (PC), not once per account row.
SELECT CAST(CAST(X.AcctID AS nvarchar(20)) + '-' + PC.CurrCode AS nvarchar(64)) AS RowID, X.AcctID,
    PC.CurrCode,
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
FROM (SELECT TOP 2147483647 T.AcctID, CASE WHEN ISNULL(T.DC, 'D') <> 'D' THEN T.DC ELSE 'D' END AS InitDC,
    CASE WHEN ISNULL(T.DC, 'D') <> 'D' THEN -1 ELSE 1 END AS S,
    T.InitBalanceQty, T.InitBalance, T.InitBalanceFC,
    T.DebitQty, T.Debit, T.DebitFC, T.CreditQty, T.Credit, T.CreditFC,
    ROUND(ISNULL(T.YearDebitQty, 0) - ISNULL(T.DebitQty, 0), 6) AS YearDebitQty,
    ROUND(ISNULL(T.YearDebit, 0) - ISNULL(T.Debit, 0), 6) AS YearDebit,
    ROUND(ISNULL(T.YearDebitFC, 0) - ISNULL(T.DebitFC, 0), 6) AS YearDebitFC,
    ROUND(ISNULL(T.YearCreditQty, 0) - ISNULL(T.CreditQty, 0), 6) AS YearCreditQty,
    ROUND(ISNULL(T.YearCredit, 0) - ISNULL(T.Credit, 0), 6) AS YearCredit,
    ROUND(ISNULL(T.YearCreditFC, 0) - ISNULL(T.CreditFC, 0), 6) AS YearCreditFC,
    ROUND(ISNULL(T.InitBalanceQty, 0) - ISNULL(T.YearDebitQty, 0) + ISNULL(T.DebitQty, 0) + ISNULL(T.YearCreditQty, 0) - ISNULL(T.CreditQty, 0), 6) AS BalanceQty,
    ROUND(ISNULL(T.InitBalance, 0) - ISNULL(T.YearDebit, 0) + ISNULL(T.Debit, 0) + ISNULL(T.YearCredit, 0) - ISNULL(T.Credit, 0), 6) AS Balance,
    ROUND(ISNULL(T.InitBalanceFC, 0) - ISNULL(T.YearDebitFC, 0) + ISNULL(T.DebitFC, 0) + ISNULL(T.YearCreditFC, 0) - ISNULL(T.CreditFC, 0), 6) AS BalanceFC,
    T.Levels, T.AcctType, T.LevelCode, T.AcctCode, T.AcctName, T.FullName, T.ACItemDesc, T.ACItemFormat, T.DC AS AcctDC,
    T.IsNode, T.Frozen, T.QtyEnter, T.IsCashFlow, T.CurrCode AS AcctCurrCode, T.UMCode
    FROM (SELECT ISNULL(A.AcctID, TB.AcctID) AS AcctID, A.Levels, A.AcctType, A.LevelCode, A.AcctCode, A.AcctName, A.FullName, A.ACItemDesc,
        A.ACItemFormat, A.DC, A.IsNode, A.Frozen, A.QtyEnter, A.IsCashFlow, A.CurrCode, A.UMCode,
        TB.InitBalanceQty, TB.InitBalance, TB.InitBalanceFC, TB.DebitQty, TB.Debit, TB.DebitFC, TB.CreditQty, TB.Credit, TB.CreditFC, TB.YearDebitQty, TB.YearDebit, TB.YearDebitFC, TB.YearCreditQty, TB.YearCredit, TB.YearCreditFC, TB.BalanceQty, TB.Balance, TB.BalanceFC
        FROM #TInitStored TB
        FULL JOIN T0102010 A ON A.AcctID = TB.AcctID AND TB.PeriodID = (SELECT S.PeriodID FROM #TInitScope S)
        WHERE (A.AcctID IS NULL AND TB.PeriodID = (SELECT S.PeriodID FROM #TInitScope S))
           OR (A.AcctID IS NOT NULL AND (TB.AcctID IS NOT NULL
               OR (A.IsNode = 1 AND (A.CurrCode = 'ALLCUR' OR A.CurrCode = (SELECT S.CurrCode FROM #TInitScope S)))))) T) X
CROSS JOIN (SELECT TOP 1 P.CurrCode, C.CurrName, C.DeciDigit, C.FormatStr
    FROM #TInitScope P LEFT JOIN T0100035 C ON C.CurrCode = P.CurrCode) PC
LEFT JOIN T0100045 U ON U.UMCode = X.UMCode
