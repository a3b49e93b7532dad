-- The check-item general ledger: one row per period and item in
-- #TGLItemPeriodBalance, keyed by the item key the key step wrote (kept in
-- GroupKey; empty keys are one item), RowID in the order item, period.
IF OBJECT_ID('tempdb..#TGLItemPeriodBalance') IS NOT NULL DROP TABLE #TGLItemPeriodBalance
CREATE TABLE #TGLItemPeriodBalance (RowID int NOT NULL, IndexNo int NULL, PeriodID int NOT NULL, DataType int NULL, CurrCode nvarchar(8) NULL,
    ItemLevelCode nvarchar(256) NULL, StatLevelCode nvarchar(256) NULL, AcctID int NULL, ItemID int NULL,
    ItemCode nvarchar(256) NULL, ItemName nvarchar(256) NULL, FTCode nvarchar(32) NULL, StatID int NULL,
    StatCode nvarchar(256) NULL, StatName nvarchar(256) NULL, GroupKey nvarchar(256) NULL,
    InitBalanceQty numeric(19,6) NULL, InitBalancePrice numeric(19,6) NULL, InitDC char(1) NULL,
    InitBalance numeric(19,6) NULL, InitBalanceFC numeric(19,6) NULL,
    DebitQty numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL,
    YearDebitQty numeric(19,6) NULL, YearDebit numeric(19,6) NULL, YearDebitFC numeric(19,6) NULL,
    YearCreditQty numeric(19,6) NULL, YearCredit numeric(19,6) NULL, YearCreditFC numeric(19,6) NULL,
    BalanceQty numeric(19,6) NULL, BalancePrice numeric(19,6) NULL, DC char(1) NULL,
    Balance numeric(19,6) NULL, BalanceFC numeric(19,6) NULL)
INSERT INTO #TGLItemPeriodBalance (RowID, IndexNo, PeriodID, DataType, CurrCode, AcctID, ItemID, ItemCode, ItemName, FTCode,
    StatID, StatCode, StatName, GroupKey,
    InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, InitDC, DC)
SELECT ROW_NUMBER() OVER (ORDER BY @CollectItem, PeriodID), 0, PeriodID, 0, '@CurrCode', @SelectCollectItem
    CAST(@CollectItem AS nvarchar(256)),
    ROUND(SUM(ISNULL(InitBalanceQty, 0)), 6), ROUND(SUM(ISNULL(InitBalance, 0)), 6), ROUND(SUM(ISNULL(InitBalanceFC, 0)), 6),
    ROUND(SUM(ISNULL(DebitQty, 0)), 6), ROUND(SUM(ISNULL(Debit, 0)), 6), ROUND(SUM(ISNULL(DebitFC, 0)), 6),
    ROUND(SUM(ISNULL(CreditQty, 0)), 6), ROUND(SUM(ISNULL(Credit, 0)), 6), ROUND(SUM(ISNULL(CreditFC, 0)), 6),
    ROUND(SUM(ISNULL(YearDebitQty, 0)), 6), ROUND(SUM(ISNULL(YearDebit, 0)), 6), ROUND(SUM(ISNULL(YearDebitFC, 0)), 6),
    ROUND(SUM(ISNULL(YearCreditQty, 0)), 6), ROUND(SUM(ISNULL(YearCredit, 0)), 6), ROUND(SUM(ISNULL(YearCreditFC, 0)), 6), 'D', 'D'
FROM #TAcctItemSource
GROUP BY PeriodID, @CollectItem
-- The running balance, per item in period order: the first row keeps its
-- opening, every later one opens with the closing before it (the item's
-- first opening plus the net movement of its earlier rows) and closes with
-- its own movement added; the year sums add up the rows of each fiscal
-- year (the first row's year sums already hold the year before it, the
-- later rows' their own movement), so they restart with a new year.
IF OBJECT_ID('tempdb..#TGLItemRunning') IS NOT NULL DROP TABLE #TGLItemRunning
CREATE TABLE #TGLItemRunning (RowID int NOT NULL, InitBalanceQty numeric(19,6) NULL, InitBalance numeric(19,6) NULL, InitBalanceFC numeric(19,6) NULL, YearDebitQty numeric(19,6) NULL, YearDebit numeric(19,6) NULL, YearDebitFC numeric(19,6) NULL, YearCreditQty numeric(19,6) NULL, YearCredit numeric(19,6) NULL, YearCreditFC numeric(19,6) NULL, BalanceQty numeric(19,6) NULL, Balance numeric(19,6) NULL, BalanceFC numeric(19,6) NULL)
INSERT INTO #TGLItemRunning (RowID, InitBalanceQty, InitBalance, InitBalanceFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC)
SELECT B.RowID,
    ROUND(SUM(B.InitBalanceQty + B.DebitQty - B.CreditQty) OVER (PARTITION BY B.GroupKey ORDER BY B.PeriodID) - B.DebitQty + B.CreditQty, 6),
    ROUND(SUM(B.InitBalance + B.Debit - B.Credit) OVER (PARTITION BY B.GroupKey ORDER BY B.PeriodID) - B.Debit + B.Credit, 6),
    ROUND(SUM(B.InitBalanceFC + B.DebitFC - B.CreditFC) OVER (PARTITION BY B.GroupKey ORDER BY B.PeriodID) - B.DebitFC + B.CreditFC, 6),
    ROUND(SUM(B.YearDebitQty) OVER (PARTITION BY B.GroupKey, P.[Year] ORDER BY B.PeriodID), 6),
    ROUND(SUM(B.YearDebit) OVER (PARTITION BY B.GroupKey, P.[Year] ORDER BY B.PeriodID), 6),
    ROUND(SUM(B.YearDebitFC) OVER (PARTITION BY B.GroupKey, P.[Year] ORDER BY B.PeriodID), 6),
    ROUND(SUM(B.YearCreditQty) OVER (PARTITION BY B.GroupKey, P.[Year] ORDER BY B.PeriodID), 6),
    ROUND(SUM(B.YearCredit) OVER (PARTITION BY B.GroupKey, P.[Year] ORDER BY B.PeriodID), 6),
    ROUND(SUM(B.YearCreditFC) OVER (PARTITION BY B.GroupKey, P.[Year] ORDER BY B.PeriodID), 6),
    ROUND(SUM(B.InitBalanceQty + B.DebitQty - B.CreditQty) OVER (PARTITION BY B.GroupKey ORDER BY B.PeriodID), 6),
    ROUND(SUM(B.InitBalance + B.Debit - B.Credit) OVER (PARTITION BY B.GroupKey ORDER BY B.PeriodID), 6),
    ROUND(SUM(B.InitBalanceFC + B.DebitFC - B.CreditFC) OVER (PARTITION BY B.GroupKey ORDER BY B.PeriodID), 6)
FROM #TGLItemPeriodBalance B INNER JOIN T0102000 P ON P.PeriodID = B.PeriodID
CREATE INDEX IX_TGLItemRunning ON #TGLItemRunning (RowID)
UPDATE #TGLItemPeriodBalance SET InitBalanceQty = R.InitBalanceQty,
    InitBalance = R.InitBalance,
    InitBalanceFC = R.InitBalanceFC,
    YearDebitQty = R.YearDebitQty,
    YearDebit = R.YearDebit,
    YearDebitFC = R.YearDebitFC,
    YearCreditQty = R.YearCreditQty,
    YearCredit = R.YearCredit,
    YearCreditFC = R.YearCreditFC,
    BalanceQty = R.BalanceQty,
    Balance = R.Balance,
    BalanceFC = R.BalanceFC
FROM #TGLItemRunning R WHERE #TGLItemPeriodBalance.RowID = R.RowID
DROP TABLE #TGLItemRunning
-- Rows without movement and balance go; the source is no longer needed.
DELETE FROM #TGLItemPeriodBalance WHERE Debit = 0 AND Credit = 0 AND Balance = 0
DROP TABLE #TAcctItemSource
-- Directions: a negative amount is shown positive with direction C; a
-- zero one has direction E.
UPDATE #TGLItemPeriodBalance SET InitDC = 'C', InitBalanceQty = 0 - InitBalanceQty, InitBalance = 0 - InitBalance,
    InitBalanceFC = 0 - InitBalanceFC
WHERE InitBalance < 0
UPDATE #TGLItemPeriodBalance SET DC = 'C', BalanceQty = 0 - BalanceQty, Balance = 0 - Balance, BalanceFC = 0 - BalanceFC
WHERE Balance < 0
UPDATE #TGLItemPeriodBalance SET InitDC = 'E' WHERE InitBalance = 0
UPDATE #TGLItemPeriodBalance SET DC = 'E' WHERE Balance = 0
-- Unit prices.
@UpatePrice
-- Zero figures are shown as empty cells.
UPDATE #TGLItemPeriodBalance SET InitBalanceQty = CASE WHEN InitBalanceQty = 0 THEN NULL ELSE InitBalanceQty END,
    InitBalancePrice = CASE WHEN InitBalancePrice = 0 THEN NULL ELSE InitBalancePrice END,
    InitBalance = CASE WHEN InitBalance = 0 THEN NULL ELSE InitBalance END,
    InitBalanceFC = CASE WHEN InitBalanceFC = 0 THEN NULL ELSE InitBalanceFC END,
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
    BalanceFC = CASE WHEN BalanceFC = 0 THEN NULL ELSE BalanceFC END
