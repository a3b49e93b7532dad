-- The trial balance's part of its balance batch (BAL_cmBalance.sql, after
-- the type rows and the total).
-- Its total row: the gross splits of the posting rows (the
-- opening of each account's and currency's first period, the closing of
-- its last), and the check: the signed closing balances of every posting
-- row of the period in this currency mode, whatever the account filter
-- (the current GL period's from T0211007 with OpenStored, GL_PeriodRows.sql).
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
        + ISNULL((SELECT ROUND(SUM(ROUND(ISNULL(P.InitBalance, 0) + ISNULL(P.Debit, 0) - ISNULL(P.Credit, 0), 6)), 6)
            FROM T0211007 P WHERE @OpenStored = 1 AND P.DataType = 0 AND P.PeriodID = @GLNowPeriodID @TrialCurr), 0)
WHERE AcctID = 0
