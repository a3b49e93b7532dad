-- rights: 2003
-- writes: T0211007, T0211008, T0211018
-- The per-currency work table #TInitBalance of the opening balance entry
-- (created empty by OB_cmInitTable.sql), in two statements, from the
-- load's snapshot #TInitStored (OB_cmSnapshot.sql, run just before), so the
-- rows shown are the rows the save's check compares with:
-- the stored balance rows of @PeriodID in '@CurrCode', each in its final
-- form in one pass: X holds the stored values with their account's
-- direction in InitDC, its sign S (-1 unless InitDC is 'D'), the year
-- columns turned into the turnover before the period and the year-start
-- balance before the direction (opening - turnover debit + turnover
-- credit); the row then takes the opening in the account's direction, the
-- year-start balance on the side its home amount falls (DC "D", "C", or "E"
-- when it is zero), the prices, zero as NULL. X is computed once per row:
-- the TOP on both selects keeps it a step of its own (neither backend
-- merges a limited subquery into a limited select), where merged each use
-- of its year-start balance would compute the balance again. Each value is
-- chosen by CASE, not multiplied by a sign, so it keeps its decimal type
-- and is written as computed. Then an empty row for every leaf account of
-- the currency without one.
INSERT INTO #TInitBalance (RowID, AcctID, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, InitBalancePrice, InitDC,
    DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC,
    YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC,
    BalanceQty, Balance, BalanceFC, BalancePrice, DC)
SELECT TOP 2147483647 CAST(X.AcctID AS nvarchar(20)) + '-@CurrCode', X.AcctID, '@CurrCode',
    CASE WHEN X.InitBalanceQty = 0 THEN NULL WHEN X.S < 0 THEN 0 - X.InitBalanceQty ELSE X.InitBalanceQty END, CASE WHEN X.InitBalance = 0 THEN NULL WHEN X.S < 0 THEN 0 - X.InitBalance ELSE X.InitBalance END, CASE WHEN X.InitBalanceFC = 0 THEN NULL WHEN X.S < 0 THEN 0 - X.InitBalanceFC ELSE X.InitBalanceFC END,
    CAST(CASE WHEN ISNULL(X.InitBalanceQty, 0) <> 0 AND ISNULL(X.InitBalanceFC, 0) <> 0
        THEN ROUND(X.InitBalanceFC / X.InitBalanceQty, 6) ELSE NULL END AS numeric(19,6)),
    X.InitDC, X.DebitQty, X.Debit, X.DebitFC, X.CreditQty, X.Credit, X.CreditFC,
    CASE WHEN X.YearDebitQty = 0 THEN NULL ELSE X.YearDebitQty END, CASE WHEN X.YearDebit = 0 THEN NULL ELSE X.YearDebit END, CASE WHEN X.YearDebitFC = 0 THEN NULL ELSE X.YearDebitFC END,
    CASE WHEN X.YearCreditQty = 0 THEN NULL ELSE X.YearCreditQty END, CASE WHEN X.YearCredit = 0 THEN NULL ELSE X.YearCredit END, CASE WHEN X.YearCreditFC = 0 THEN NULL ELSE X.YearCreditFC END,
    CASE WHEN X.BalanceQty = 0 THEN NULL WHEN X.Balance > 0 OR (X.Balance = 0 AND X.S > 0) THEN X.BalanceQty ELSE 0 - X.BalanceQty END,
    CASE WHEN X.Balance = 0 THEN NULL WHEN X.Balance < 0 THEN 0 - X.Balance ELSE X.Balance END,
    CASE WHEN X.BalanceFC = 0 THEN NULL WHEN X.Balance > 0 OR (X.Balance = 0 AND X.S > 0) THEN X.BalanceFC ELSE 0 - X.BalanceFC END,
    CAST(CASE WHEN X.BalanceQty <> 0 AND X.BalanceFC <> 0 THEN ROUND(X.BalanceFC / X.BalanceQty, 6) ELSE NULL END AS numeric(19,6)),
    CASE WHEN X.Balance = 0 THEN 'E' WHEN (X.S > 0 AND X.Balance < 0) OR (X.S < 0 AND X.Balance > 0)
        THEN (CASE WHEN X.S > 0 THEN 'C' ELSE 'D' END) ELSE X.InitDC END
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
    ROUND(ISNULL(TB.InitBalanceFC, 0) - ISNULL(TB.YearDebitFC, 0) + ISNULL(TB.DebitFC, 0) + ISNULL(TB.YearCreditFC, 0) - ISNULL(TB.CreditFC, 0), 6) AS BalanceFC
    FROM #TInitStored TB LEFT JOIN T0102010 A ON A.AcctID = TB.AcctID
    WHERE TB.PeriodID = @PeriodID) X
INSERT INTO #TInitBalance (RowID, AcctID, CurrCode, InitDC, DC)
SELECT CAST(CAST(A.AcctID AS nvarchar(20)) + '-' + '@CurrCode' AS nvarchar(64)), A.AcctID, '@CurrCode',
    CASE WHEN ISNULL(A.DC, 'D') <> 'D' THEN A.DC ELSE 'D' END, 'E'
FROM T0102010 A
WHERE A.IsNode = 1 AND (A.CurrCode = 'ALLCUR' OR A.CurrCode = '@CurrCode')
  AND NOT EXISTS (SELECT 1 FROM #TInitBalance B WHERE B.AcctID = A.AcctID)
