-- The balance tables' rows per account from the period grid (after
-- GL_PeriodGrid.sql, when a hide option removed periods of the grid): one
-- row per account left in the grid in #TGLAcctRange, the shape the range
-- rows (GL_RangeRows.sql) give without a hide option: the opening of its
-- first remaining period, the movements summed over its remaining periods,
-- the year values and the closing of the roll-up's row of the grid's last
-- period (MaxPeriod), which the hide options do not remove. The columns the
-- table's step added are taken at the first period or summed (GridValues,
-- GridSums).
DECLARE @FirstPeriod int
SELECT @FirstPeriod = @BeginPeriod
CREATE INDEX IX_TGLAcctBalance_ALL ON #TGLAcctBalance_ALL (AcctID, PeriodID)
IF OBJECT_ID('tempdb..#TGLAcctRange') IS NOT NULL DROP TABLE #TGLAcctRange
SELECT * INTO #TGLAcctRange FROM #TGLBalancePost WHERE 1 = 0
INSERT INTO #TGLAcctRange (PeriodID, AcctID, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC @ExtraCols)
SELECT 0, M.AcctID, M.CurrCode, F.InitBalanceQty, F.InitBalance, F.InitBalanceFC,
    M.DebitQty, M.Debit, M.DebitFC, M.CreditQty, M.Credit, M.CreditFC,
    L.YearDebitQty, L.YearDebit, L.YearDebitFC, L.YearCreditQty, L.YearCredit, L.YearCreditFC,
    L.BalanceQty, L.Balance, L.BalanceFC @GridValues
FROM (SELECT AcctID, CurrCode, MIN(PeriodID) AS FirstPeriod,
        ROUND(SUM(DebitQty), 6) AS DebitQty, ROUND(SUM(Debit), 6) AS Debit, ROUND(SUM(DebitFC), 6) AS DebitFC,
        ROUND(SUM(CreditQty), 6) AS CreditQty, ROUND(SUM(Credit), 6) AS Credit, ROUND(SUM(CreditFC), 6) AS CreditFC
        @GridSums
    FROM #TGLAcctBalance_ALL GROUP BY AcctID, CurrCode) M
INNER JOIN #TGLAcctBalance_ALL F ON F.AcctID = M.AcctID AND F.PeriodID = M.FirstPeriod AND F.CurrCode = M.CurrCode
LEFT JOIN #TGLAcctBalance L ON L.AcctID = M.AcctID AND L.PeriodID = @MaxPeriod
CREATE INDEX IX_TGLAcctRange ON #TGLAcctRange (AcctID)
