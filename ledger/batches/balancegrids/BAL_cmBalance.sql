-- rights: 2071, 2072, 2073, 2091, 2092, 2093, 2095
-- reads: T0100000, T0102000, T0102010, T0211007
-- Balance tables, batch 2: the rows of the result table. The general
-- ledger's period rows come first (GL_PeriodRows.sql; the trial balance's
-- step on the posting rows, BAL_PostRows.sql, splits their openings gross)
-- with one row per account in #TGLAcctRange: the range rows
-- (GL_RangeRows.sql) without a hide option, else the period grid and its
-- rows per account (BAL_GridRange.sql): the opening of the first remaining
-- period, the movements summed over the remaining periods, the year
-- movements and the closing of the grid's last period (the roll-up's row,
-- which the hide options do not remove: across a year end the year values
-- are those of the end, and a removed last period never moved, so its
-- closing is that of the last one kept). Each listed account (RangeAccounts)
-- gives one row. The mode fills InitSplit (the gross opening split of the trial balance, else
-- empty values), NetOpening (1: the opening split net on one side like the
-- closing; 0 for the trial balance, which keeps it gross), IsTrial (1: the
-- total row's splits overwritten by the gross sums of the posting rows,
-- and its check TrialDiff) and TrialCurr (the posting rows of one
-- currency).
@PeriodRows
@CreateResult
INSERT INTO @ResultName (RowID, AcctID, CurrCode, @ValueCols, InitBalancePrice, InitDC, BalancePrice, DC @CountCols)
SELECT CAST(X.AcctID AS nvarchar(12)) + '-' + '@CurrCode', X.AcctID, '@CurrCode',
    R.InitBalanceQty, R.InitBalance, R.InitBalanceFC, @InitSplit,
    R.DebitQty, R.Debit, R.DebitFC, R.CreditQty, R.Credit, R.CreditFC,
    R.YearDebitQty, R.YearDebit, R.YearDebitFC, R.YearCreditQty, R.YearCredit, R.YearCreditFC,
    R.BalanceQty, R.Balance, R.BalanceFC, NULL, NULL, NULL, NULL,
    CASE WHEN ISNULL(R.InitBalanceQty, 0) = 0 THEN NULL ELSE ROUND(R.InitBalance / R.InitBalanceQty, 6) END, 'D',
    CASE WHEN ISNULL(R.BalanceQty, 0) = 0 THEN NULL ELSE ROUND(R.Balance / R.BalanceQty, 6) END, 'D' @CountValues
FROM @RangeAccounts X LEFT JOIN #TGLAcctRange R ON R.AcctID = X.AcctID
WHERE @FirstPeriod IS NOT NULL
-- The closing on the account's normal side (the net balance); then on the
-- side of its sign in base currency (of the foreign amount when the base
-- amount is 0).
UPDATE @ResultName SET BalanceDebit = ISNULL(Balance, 0), BalanceDebitFC = ISNULL(BalanceFC, 0), BalanceCredit = 0,
    BalanceCreditFC = 0
WHERE AcctID IN (SELECT AcctID FROM T0102010 WHERE DC = 'D')
UPDATE @ResultName SET BalanceCredit = 0 - ISNULL(Balance, 0), BalanceCreditFC = 0 - ISNULL(BalanceFC, 0), BalanceDebit = 0,
    BalanceDebitFC = 0
WHERE AcctID NOT IN (SELECT AcctID FROM T0102010 WHERE DC = 'D')
UPDATE @ResultName SET BalanceDebit = 0 - BalanceCredit, BalanceDebitFC = 0 - BalanceCreditFC, BalanceCredit = 0,
    BalanceCreditFC = 0
WHERE BalanceCredit < 0 OR (BalanceCredit = 0 AND BalanceCreditFC < 0)
UPDATE @ResultName SET BalanceCredit = 0 - BalanceDebit, BalanceCreditFC = 0 - BalanceDebitFC, BalanceDebit = 0,
    BalanceDebitFC = 0
WHERE BalanceDebit < 0 OR (BalanceDebit = 0 AND BalanceDebitFC < 0)
-- The opening the same way (not in the trial balance).
UPDATE @ResultName SET InitDebit = ISNULL(InitBalance, 0), InitDebitFC = ISNULL(InitBalanceFC, 0), InitCredit = 0,
    InitCreditFC = 0
WHERE @NetOpening = 1 AND AcctID IN (SELECT AcctID FROM T0102010 WHERE DC = 'D')
UPDATE @ResultName SET InitCredit = 0 - ISNULL(InitBalance, 0), InitCreditFC = 0 - ISNULL(InitBalanceFC, 0), InitDebit = 0,
    InitDebitFC = 0
WHERE @NetOpening = 1 AND AcctID NOT IN (SELECT AcctID FROM T0102010 WHERE DC = 'D')
UPDATE @ResultName SET InitDebit = 0 - InitCredit, InitDebitFC = 0 - InitCreditFC, InitCredit = 0, InitCreditFC = 0
WHERE @NetOpening = 1 AND (InitCredit < 0 OR (InitCredit = 0 AND InitCreditFC < 0))
UPDATE @ResultName SET InitCredit = 0 - InitDebit, InitCreditFC = 0 - InitDebitFC, InitDebit = 0, InitDebitFC = 0
WHERE @NetOpening = 1 AND (InitDebit < 0 OR (InitDebit = 0 AND InitDebitFC < 0))
-- The total and the type rows over the top-level accounts (RowSums: the
-- sum of every amount; the prices the average of the accounts' prices).
INSERT INTO @ResultName (RowID, AcctID, CurrCode, @ValueCols, InitBalancePrice, InitDC, BalancePrice, DC @CountCols)
SELECT '0-' + R.CurrCode, 0, R.CurrCode, @RowSums
    ROUND(AVG(R.InitBalancePrice), 6), 'D', ROUND(AVG(R.BalancePrice), 6), 'D' @CountTotals
FROM @ResultName R INNER JOIN T0102010 A ON A.AcctID = R.AcctID
WHERE R.AcctID > 0 AND A.Levels = 1
GROUP BY R.CurrCode
INSERT INTO @ResultName (RowID, AcctID, CurrCode, @ValueCols, InitBalancePrice, InitDC, BalancePrice, DC @CountCols)
SELECT '-' + CAST(A.AcctType AS nvarchar(12)) + '-' + R.CurrCode, 0 - A.AcctType, R.CurrCode, @RowSums
    ROUND(AVG(R.InitBalancePrice), 6), 'D', ROUND(AVG(R.BalancePrice), 6), 'D' @CountTotals
FROM @ResultName R INNER JOIN T0102010 A ON A.AcctID = R.AcctID
WHERE R.AcctID > 0 AND A.Levels = 1
GROUP BY A.AcctType, R.CurrCode
-- Directions: the sign of the amount in base currency decides.
UPDATE @ResultName SET InitDC = 'C', InitBalance = 0 - InitBalance, InitBalanceFC = 0 - InitBalanceFC,
    InitBalanceQty = 0 - ISNULL(InitBalanceQty, 0)
WHERE InitBalance < 0
UPDATE @ResultName SET DC = 'C', Balance = 0 - Balance, BalanceFC = 0 - BalanceFC, BalanceQty = 0 - ISNULL(BalanceQty, 0)
WHERE Balance < 0
-- The trial balance's total row: the gross splits of the posting rows (the
-- opening of each account's and currency's first period, the closing of
-- its last), and the check: the signed closing balances of every posting
-- row of the period in this currency mode, whatever the account filter.
IF OBJECT_ID('tempdb..#TGLTrialGross') IS NOT NULL DROP TABLE #TGLTrialGross
CREATE TABLE #TGLTrialGross (InitDebit numeric(19,6) NULL, InitDebitFC numeric(19,6) NULL,
    InitCredit numeric(19,6) NULL, InitCreditFC numeric(19,6) NULL,
    BalanceDebit numeric(19,6) NULL, BalanceDebitFC numeric(19,6) NULL,
    BalanceCredit numeric(19,6) NULL, BalanceCreditFC numeric(19,6) NULL)
INSERT INTO #TGLTrialGross (InitDebit, InitDebitFC, InitCredit, InitCreditFC, BalanceDebit, BalanceDebitFC, BalanceCredit,
    BalanceCreditFC)
SELECT ROUND(SUM(CASE WHEN B.PeriodID = F.FirstPeriod AND B.InitBalance > 0 THEN B.InitBalance END), 6),
    ROUND(SUM(CASE WHEN B.PeriodID = F.FirstPeriod AND B.InitBalanceFC > 0 THEN B.InitBalanceFC END), 6),
    ROUND(SUM(CASE WHEN B.PeriodID = F.FirstPeriod AND B.InitBalance < 0 THEN 0 - B.InitBalance END), 6),
    ROUND(SUM(CASE WHEN B.PeriodID = F.FirstPeriod AND B.InitBalanceFC < 0 THEN 0 - B.InitBalanceFC END), 6),
    ROUND(SUM(CASE WHEN B.PeriodID = F.LastPeriod AND B.Balance > 0 THEN B.Balance END), 6),
    ROUND(SUM(CASE WHEN B.PeriodID = F.LastPeriod AND B.BalanceFC > 0 THEN B.BalanceFC END), 6),
    ROUND(SUM(CASE WHEN B.PeriodID = F.LastPeriod AND B.Balance < 0 THEN 0 - B.Balance END), 6),
    ROUND(SUM(CASE WHEN B.PeriodID = F.LastPeriod AND B.BalanceFC < 0 THEN 0 - B.BalanceFC END), 6)
FROM #TGLBalancePost B
INNER JOIN (SELECT AcctID, CurrCode, MIN(PeriodID) AS FirstPeriod, MAX(PeriodID) AS LastPeriod FROM #TGLBalancePost
    GROUP BY AcctID, CurrCode) F ON F.AcctID = B.AcctID AND F.CurrCode = B.CurrCode
WHERE @IsTrial = 1
UPDATE @ResultName SET InitDebit = (SELECT InitDebit FROM #TGLTrialGross),
    InitDebitFC = (SELECT InitDebitFC FROM #TGLTrialGross), InitCredit = (SELECT InitCredit FROM #TGLTrialGross),
    InitCreditFC = (SELECT InitCreditFC FROM #TGLTrialGross), BalanceDebit = (SELECT BalanceDebit FROM #TGLTrialGross),
    BalanceDebitFC = (SELECT BalanceDebitFC FROM #TGLTrialGross),
    BalanceCredit = (SELECT BalanceCredit FROM #TGLTrialGross),
    BalanceCreditFC = (SELECT BalanceCreditFC FROM #TGLTrialGross),
    TrialDiff = ISNULL((SELECT ROUND(SUM(P.Balance), 6) FROM T0211007 P WHERE P.DataType = 0
            AND P.PeriodID = @EndPeriod AND P.PeriodID <= @LastClosed @TrialCurr), 0)
        + ISNULL((SELECT ROUND(SUM(P.Balance), 6) FROM #TGLTempPost P WHERE P.PeriodID = @EndPeriod
            AND P.PeriodID > @LastClosed @TrialCurr), 0)
WHERE @IsTrial = 1 AND AcctID = 0
-- Zero directions, positive prices, every zero value as NULL.
UPDATE @ResultName SET InitDC = 'E' WHERE ISNULL(InitBalance, 0) = 0
UPDATE @ResultName SET DC = 'E' WHERE ISNULL(Balance, 0) = 0
UPDATE @ResultName SET InitBalancePrice = 0 - InitBalancePrice WHERE InitBalancePrice < 0
UPDATE @ResultName SET BalancePrice = 0 - BalancePrice WHERE BalancePrice < 0
UPDATE @ResultName SET
    InitBalanceQty = CASE WHEN InitBalanceQty = 0 THEN NULL ELSE InitBalanceQty END,
    InitBalancePrice = CASE WHEN InitBalancePrice = 0 THEN NULL ELSE InitBalancePrice END,
    InitBalance = CASE WHEN InitBalance = 0 THEN NULL ELSE InitBalance END,
    InitBalanceFC = CASE WHEN InitBalanceFC = 0 THEN NULL ELSE InitBalanceFC END,
    InitDebit = CASE WHEN InitDebit = 0 THEN NULL ELSE InitDebit END,
    InitDebitFC = CASE WHEN InitDebitFC = 0 THEN NULL ELSE InitDebitFC END,
    InitCredit = CASE WHEN InitCredit = 0 THEN NULL ELSE InitCredit END,
    InitCreditFC = CASE WHEN InitCreditFC = 0 THEN NULL ELSE InitCreditFC END,
    DebitQty = CASE WHEN DebitQty = 0 THEN NULL ELSE DebitQty END,
    Debit = CASE WHEN Debit = 0 THEN NULL ELSE Debit END,
    DebitFC = CASE WHEN DebitFC = 0 THEN NULL ELSE DebitFC END,
    CreditQty = CASE WHEN CreditQty = 0 THEN NULL ELSE CreditQty END,
    Credit = CASE WHEN Credit = 0 THEN NULL ELSE Credit END,
    CreditFC = CASE WHEN CreditFC = 0 THEN NULL ELSE CreditFC END,
    YearDebitQty = CASE WHEN YearDebitQty = 0 THEN NULL ELSE YearDebitQty END,
    YearDebit = CASE WHEN YearDebit = 0 THEN NULL ELSE YearDebit END,
    YearDebitFC = CASE WHEN YearDebitFC = 0 THEN NULL ELSE YearDebitFC END,
    YearCreditQty = CASE WHEN YearCreditQty = 0 THEN NULL ELSE YearCreditQty END,
    YearCredit = CASE WHEN YearCredit = 0 THEN NULL ELSE YearCredit END,
    YearCreditFC = CASE WHEN YearCreditFC = 0 THEN NULL ELSE YearCreditFC END,
    BalanceQty = CASE WHEN BalanceQty = 0 THEN NULL ELSE BalanceQty END,
    BalancePrice = CASE WHEN BalancePrice = 0 THEN NULL ELSE BalancePrice END,
    Balance = CASE WHEN Balance = 0 THEN NULL ELSE Balance END,
    BalanceFC = CASE WHEN BalanceFC = 0 THEN NULL ELSE BalanceFC END,
    BalanceDebit = CASE WHEN BalanceDebit = 0 THEN NULL ELSE BalanceDebit END,
    BalanceDebitFC = CASE WHEN BalanceDebitFC = 0 THEN NULL ELSE BalanceDebitFC END,
    BalanceCredit = CASE WHEN BalanceCredit = 0 THEN NULL ELSE BalanceCredit END,
    BalanceCreditFC = CASE WHEN BalanceCreditFC = 0 THEN NULL ELSE BalanceCreditFC END
@DropWorkTables