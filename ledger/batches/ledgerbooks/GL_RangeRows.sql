-- The range rows of the period rows (GL_PeriodRows.sql, after the posting
-- rows, the table's step and #TGLAncestor), for a table without a hide
-- option that shows one row per account over the whole range: each posting
-- account's periods collapsed first (#TGLRangeLeaf: the opening of the
-- range's first period, the movements of every period, the year values and
-- the closing of the last one; RangeSource is the posting rows, or for a
-- table without a step of its own the rows of T0211007 and #TGLTempPost,
-- read in the same statement), then rolled up into every ancestor
-- (#TGLAcctRange, one row per account, each value rounded once). The rows
-- are those of the period grid (GL_PeriodGrid.sql) without a hide option
-- summed over its periods: the grid lists every leaf account of the
-- currency in every period from the first period of the range to the last
-- one with a row (MaxPeriod), FirstPeriod its first. LeafRows lists the
-- leaf accounts without a posting row when the currency mode lists only
-- the accounts with rows, AllAccounts the accounts of the chart without a
-- row when it lists them all; the columns a table's step added are taken at
-- the first period or summed (LeafValues, RangeSums).
DECLARE @FirstPeriod int
SELECT @MaxPeriod = ISNULL(MAX(T.PeriodID), 0) FROM T0102000 T WHERE T.PeriodID >= @BeginPeriod AND T.PeriodID <= @EndPeriod
    AND EXISTS (SELECT 1 FROM T0102010 TA INNER JOIN #TGLAncestor X ON X.AcctID = TA.AcctID WHERE TA.IsNode = 1 @LeafCurr)
-- (No row is after EndPeriod: with a leaf of the currency the grid reaches
-- it, and the rows need not be read for their last period.)
IF @MaxPeriod < @EndPeriod SELECT @MaxPeriod = ISNULL(MAX(B.PeriodID), @MaxPeriod) FROM @RangeSource B
WHERE B.PeriodID > @MaxPeriod AND EXISTS (SELECT 1 FROM #TGLAncestor X WHERE X.AcctID = B.AcctID)
SELECT @FirstPeriod = MIN(PeriodID) FROM T0102000 WHERE PeriodID >= @BeginPeriod AND PeriodID <= @MaxPeriod
IF OBJECT_ID('tempdb..#TGLRangeLeaf') IS NOT NULL DROP TABLE #TGLRangeLeaf
SELECT * INTO #TGLRangeLeaf FROM #TGLBalancePost WHERE 1 = 0
INSERT INTO #TGLRangeLeaf (PeriodID, AcctID, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC @ExtraCols)
SELECT 0, B.AcctID, '@CurrCode',
    SUM(CASE WHEN B.PeriodID = @FirstPeriod THEN B.InitBalanceQty END),
    SUM(CASE WHEN B.PeriodID = @FirstPeriod THEN B.InitBalance END),
    SUM(CASE WHEN B.PeriodID = @FirstPeriod THEN B.InitBalanceFC END),
    SUM(B.DebitQty), SUM(B.Debit), SUM(B.DebitFC), SUM(B.CreditQty), SUM(B.Credit), SUM(B.CreditFC),
    SUM(CASE WHEN B.PeriodID = @MaxPeriod THEN B.YearDebitQty END),
    SUM(CASE WHEN B.PeriodID = @MaxPeriod THEN B.YearDebit END),
    SUM(CASE WHEN B.PeriodID = @MaxPeriod THEN B.YearDebitFC END),
    SUM(CASE WHEN B.PeriodID = @MaxPeriod THEN B.YearCreditQty END),
    SUM(CASE WHEN B.PeriodID = @MaxPeriod THEN B.YearCredit END),
    SUM(CASE WHEN B.PeriodID = @MaxPeriod THEN B.YearCreditFC END),
    SUM(CASE WHEN B.PeriodID = @MaxPeriod THEN B.BalanceQty END),
    SUM(CASE WHEN B.PeriodID = @MaxPeriod THEN B.Balance END),
    SUM(CASE WHEN B.PeriodID = @MaxPeriod THEN B.BalanceFC END) @LeafValues
FROM @RangeSource B WHERE B.PeriodID >= @FirstPeriod AND B.PeriodID <= @MaxPeriod
GROUP BY B.AcctID
@LeafRows
IF OBJECT_ID('tempdb..#TGLAcctRange') IS NOT NULL DROP TABLE #TGLAcctRange
SELECT * INTO #TGLAcctRange FROM #TGLBalancePost WHERE 1 = 0
INSERT INTO #TGLAcctRange (PeriodID, AcctID, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC @ExtraCols)
SELECT 0, X.AncestorID, '@CurrCode',
    ROUND(SUM(B.InitBalanceQty), 6), ROUND(SUM(B.InitBalance), 6), ROUND(SUM(B.InitBalanceFC), 6),
    ROUND(SUM(B.DebitQty), 6), ROUND(SUM(B.Debit), 6), ROUND(SUM(B.DebitFC), 6),
    ROUND(SUM(B.CreditQty), 6), ROUND(SUM(B.Credit), 6), ROUND(SUM(B.CreditFC), 6),
    ROUND(SUM(B.YearDebitQty), 6), ROUND(SUM(B.YearDebit), 6), ROUND(SUM(B.YearDebitFC), 6),
    ROUND(SUM(B.YearCreditQty), 6), ROUND(SUM(B.YearCredit), 6), ROUND(SUM(B.YearCreditFC), 6),
    ROUND(SUM(B.BalanceQty), 6), ROUND(SUM(B.Balance), 6), ROUND(SUM(B.BalanceFC), 6) @RangeSums
FROM #TGLRangeLeaf B INNER JOIN #TGLAncestor X ON X.AcctID = B.AcctID
GROUP BY X.AncestorID
CREATE INDEX IX_TGLAcctRange ON #TGLAcctRange (AcctID)
@AllAccounts