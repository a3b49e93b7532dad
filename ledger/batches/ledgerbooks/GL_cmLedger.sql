-- rights: 2061
-- reads: T0100000, T0102000, T0102010, T0211007
-- General ledger, batch 2: the rows of #TGLBalance. The period rows
-- (GL_PeriodRows.sql: closed periods from T0211007, open ones from
-- #TGLTempPost of batch 1, the roll-up, every period of the range, the
-- hide options) come first, then the three row kinds of each account.
@PeriodRows
@ResultTable
INSERT INTO #TGLBalance (AcctID, PeriodID, CurrCode, DataType, IID, DocNumStr, DebitQty, Debit, DebitFC, CreditQty, Credit,
    CreditFC, BalanceQty, DC, Balance, BalanceFC)
SELECT A.AcctID, A.PeriodID, A.CurrCode, 1, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, A.InitBalanceQty, 'D',
    A.InitBalance, A.InitBalanceFC
FROM #TGLAcctBalance_ALL A
INNER JOIN (SELECT AcctID, MIN(PeriodID) AS FirstPeriod FROM #TGLAcctBalance_ALL GROUP BY AcctID) F
    ON F.AcctID = A.AcctID AND F.FirstPeriod = A.PeriodID
INSERT INTO #TGLBalance (AcctID, PeriodID, CurrCode, DataType, IID, DocNumStr, DebitQty, Debit, DebitFC, CreditQty, Credit,
    CreditFC, BalanceQty, DC, Balance, BalanceFC)
SELECT AcctID, PeriodID, CurrCode, 3, 0, NULL, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, BalanceQty, 'D',
    Balance, BalanceFC
FROM #TGLAcctBalance_ALL
INSERT INTO #TGLBalance (AcctID, PeriodID, CurrCode, DataType, IID, DocNumStr, DebitQty, Debit, DebitFC, CreditQty, Credit,
    CreditFC, BalanceQty, DC, Balance, BalanceFC)
SELECT AcctID, PeriodID, CurrCode, 4, 0, NULL, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit,
    YearCreditFC, BalanceQty, 'D', Balance, BalanceFC
FROM #TGLAcctBalance_ALL
-- Direction: the sign of the amount in the system currency decides for all three forms.
UPDATE #TGLBalance SET BalanceQty = 0 - ISNULL(BalanceQty, 0), Balance = 0 - Balance, BalanceFC = 0 - BalanceFC, DC = 'C'
WHERE Balance < 0
UPDATE #TGLBalance SET DC = 'E' WHERE ISNULL(Balance, 0) = 0
UPDATE #TGLBalance SET DebitQty = CASE WHEN DebitQty = 0 THEN NULL ELSE DebitQty END,
    Debit = CASE WHEN Debit = 0 THEN NULL ELSE Debit END, DebitFC = CASE WHEN DebitFC = 0 THEN NULL ELSE DebitFC END,
    CreditQty = CASE WHEN CreditQty = 0 THEN NULL ELSE CreditQty END,
    Credit = CASE WHEN Credit = 0 THEN NULL ELSE Credit END, CreditFC = CASE WHEN CreditFC = 0 THEN NULL ELSE CreditFC END,
    BalanceQty = CASE WHEN BalanceQty = 0 THEN NULL ELSE BalanceQty END,
    Balance = CASE WHEN Balance = 0 THEN NULL ELSE Balance END, BalanceFC = CASE WHEN BalanceFC = 0 THEN NULL ELSE BalanceFC END
IF OBJECT_ID('tempdb..#TGLTempPost') IS NOT NULL DROP TABLE #TGLTempPost
IF OBJECT_ID('tempdb..#TGLBalancePost') IS NOT NULL DROP TABLE #TGLBalancePost
IF OBJECT_ID('tempdb..#TGLAcctBalance') IS NOT NULL DROP TABLE #TGLAcctBalance
IF OBJECT_ID('tempdb..#TGLAcctBalance_ALL') IS NOT NULL DROP TABLE #TGLAcctBalance_ALL
