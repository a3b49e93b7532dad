-- rights: 2083
-- Cash-flow statement, batch B: the balances of the cash-flow accounts
-- (IsCashFlow) for the range into #TFundsFlowBalance, per account and
-- currency: the opening at BeginDate, the movement of the range and the
-- balance at EndDate. Closed periods come from T0211007, the open ones from
-- the simulated posting of batch A (#TGLTempPost). The range is cut inside
-- its first and last period by the voucher lines dated before BeginDate
-- and after EndDate (cancelled vouchers never count; DocWhere keeps the
-- posted ones only when unposted vouchers are left out). DropWorking drops
-- #TGLTempPost, or keeps it for the next column (the same end period).
DECLARE @GLNowPeriodID int, @LastClosed int
SELECT @GLNowPeriodID = ISNULL(GLNowPeriodID, 0) FROM T0100000 WHERE DefID = 1
-- The last closed period: the one before the current GL period (the one
-- before the start when nothing was closed), at most the end period.
SELECT @LastClosed = @GLNowPeriodID - 1
IF @LastClosed > @EndPeriod SELECT @LastClosed = @EndPeriod
IF OBJECT_ID('tempdb..#TGLBalancePost') IS NOT NULL DROP TABLE #TGLBalancePost
CREATE TABLE #TGLBalancePost (PeriodID int NOT NULL, AcctID int NOT NULL, CurrCode nvarchar(8) NOT NULL,
    InitBalance numeric(19,6) NULL, InitBalanceFC numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL, Balance numeric(19,6) NULL, BalanceFC numeric(19,6) NULL)
INSERT INTO #TGLBalancePost (PeriodID, AcctID, CurrCode, InitBalance, InitBalanceFC, Debit, DebitFC, Credit, CreditFC, Balance, BalanceFC)
SELECT T.PeriodID, T.AcctID, T.CurrCode, T.InitBalance, T.InitBalanceFC, T.Debit, T.DebitFC, T.Credit, T.CreditFC, T.Balance, T.BalanceFC
FROM T0211007 T INNER JOIN T0102010 TA ON TA.AcctID = T.AcctID
WHERE TA.IsCashFlow = 1 AND T.DataType = 0 AND T.PeriodID >= @BeginPeriod AND T.PeriodID <= @LastClosed
-- The open periods of the range (never one before the begin period).
INSERT INTO #TGLBalancePost (PeriodID, AcctID, CurrCode, InitBalance, InitBalanceFC, Debit, DebitFC, Credit, CreditFC, Balance, BalanceFC)
SELECT T.PeriodID, T.AcctID, T.CurrCode, T.InitBalance, T.InitBalanceFC, T.Debit, T.DebitFC, T.Credit, T.CreditFC, T.Balance, T.BalanceFC
FROM #TGLTempPost T INNER JOIN T0102010 TA ON TA.AcctID = T.AcctID
WHERE TA.IsCashFlow = 1 AND T.PeriodID > @LastClosed AND T.PeriodID >= @BeginPeriod AND T.PeriodID <= @EndPeriod
-- The vouchers that cut the range: of the begin period dated before
-- BeginDate (side 1), of the end period dated after EndDate (side 2); then
-- their lines on the cash-flow accounts, per side, account and currency.
IF OBJECT_ID('tempdb..#TFundsFlowCutDoc') IS NOT NULL DROP TABLE #TFundsFlowCutDoc
CREATE TABLE #TFundsFlowCutDoc (DocEntry int NOT NULL, Side int NOT NULL)
INSERT INTO #TFundsFlowCutDoc (DocEntry, Side)
SELECT TV.DocEntry, CASE WHEN TV.PeriodID = @BeginPeriod AND TV.DocDate < '@BeginDate' THEN 1 ELSE 2 END FROM T0210100 TV
WHERE ((TV.PeriodID = @BeginPeriod AND TV.DocDate < '@BeginDate') OR (TV.PeriodID = @EndPeriod AND TV.DocDate >= '@DayAfterEnd'))
    AND ISNULL(TV.DocStatus, '') <> 'CA' @DocWhere
IF OBJECT_ID('tempdb..#TFundsFlowCut') IS NOT NULL DROP TABLE #TFundsFlowCut
CREATE TABLE #TFundsFlowCut (Side int NOT NULL, AcctID int NOT NULL, CurrCode nvarchar(8) NOT NULL,
    Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL)
INSERT INTO #TFundsFlowCut (Side, AcctID, CurrCode, Debit, DebitFC, Credit, CreditFC)
SELECT D.Side, L.ItAcctID, L.ItCur, ROUND(SUM(ISNULL(L.ItDebit, 0)), 6), ROUND(SUM(ISNULL(L.ItDebitFC, 0)), 6),
    ROUND(SUM(ISNULL(L.ItCredit, 0)), 6), ROUND(SUM(ISNULL(L.ItCreditFC, 0)), 6)
FROM #TFundsFlowCutDoc D INNER JOIN T0210120 L ON L.DocEntry = D.DocEntry INNER JOIN T0102010 TA ON TA.AcctID = L.ItAcctID
WHERE TA.IsCashFlow = 1
GROUP BY D.Side, L.ItAcctID, L.ItCur
DROP TABLE #TFundsFlowCutDoc
-- The range starts inside its first period: the lines dated before it move
-- from the movement into the opening.
UPDATE B SET InitBalance = ISNULL(B.InitBalance, 0) + C.Debit - C.Credit,
    InitBalanceFC = ISNULL(B.InitBalanceFC, 0) + C.DebitFC - C.CreditFC,
    Debit = ISNULL(B.Debit, 0) - C.Debit, DebitFC = ISNULL(B.DebitFC, 0) - C.DebitFC,
    Credit = ISNULL(B.Credit, 0) - C.Credit, CreditFC = ISNULL(B.CreditFC, 0) - C.CreditFC
FROM #TGLBalancePost B INNER JOIN #TFundsFlowCut C ON C.AcctID = B.AcctID AND C.CurrCode = B.CurrCode
WHERE B.PeriodID = @BeginPeriod AND C.Side = 1
-- The range ends inside its last period: the lines dated after it leave
-- the movement and the balance.
UPDATE B SET Debit = ISNULL(B.Debit, 0) - C.Debit, DebitFC = ISNULL(B.DebitFC, 0) - C.DebitFC,
    Credit = ISNULL(B.Credit, 0) - C.Credit, CreditFC = ISNULL(B.CreditFC, 0) - C.CreditFC,
    Balance = ISNULL(B.Balance, 0) - C.Debit + C.Credit, BalanceFC = ISNULL(B.BalanceFC, 0) - C.DebitFC + C.CreditFC
FROM #TGLBalancePost B INNER JOIN #TFundsFlowCut C ON C.AcctID = B.AcctID AND C.CurrCode = B.CurrCode
WHERE B.PeriodID = @EndPeriod AND C.Side = 2
DROP TABLE #TFundsFlowCut
IF OBJECT_ID('tempdb..#TGLAcctBalance') IS NOT NULL DROP TABLE #TGLAcctBalance
CREATE TABLE #TGLAcctBalance (PeriodID int NOT NULL, AcctID int NOT NULL, CurrCode nvarchar(8) NOT NULL,
    InitBalance numeric(19,6) NULL, InitBalanceFC numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL, Balance numeric(19,6) NULL, BalanceFC numeric(19,6) NULL)
INSERT INTO #TGLAcctBalance (PeriodID, AcctID, CurrCode, InitBalance, InitBalanceFC, Debit, DebitFC, Credit, CreditFC, Balance, BalanceFC)
SELECT PeriodID, AcctID, CurrCode, ROUND(SUM(ISNULL(InitBalance, 0)), 6), ROUND(SUM(ISNULL(InitBalanceFC, 0)), 6),
    ROUND(SUM(ISNULL(Debit, 0)), 6), ROUND(SUM(ISNULL(DebitFC, 0)), 6), ROUND(SUM(ISNULL(Credit, 0)), 6),
    ROUND(SUM(ISNULL(CreditFC, 0)), 6), ROUND(SUM(ISNULL(Balance, 0)), 6), ROUND(SUM(ISNULL(BalanceFC, 0)), 6)
FROM #TGLBalancePost GROUP BY PeriodID, AcctID, CurrCode
IF OBJECT_ID('tempdb..#TFundsFlowBalance') IS NOT NULL DROP TABLE #TFundsFlowBalance
CREATE TABLE #TFundsFlowBalance (RowID nvarchar(32) NOT NULL, AcctID int NOT NULL, CurrCode nvarchar(8) NOT NULL,
    InitBalance numeric(19,6) NULL, InitBalanceFC numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL, Balance numeric(19,6) NULL, BalanceFC numeric(19,6) NULL)
INSERT INTO #TFundsFlowBalance (RowID, AcctID, CurrCode, InitBalance, InitBalanceFC, Debit, DebitFC, Credit, CreditFC, Balance, BalanceFC)
SELECT CAST(G.AcctID AS nvarchar(12)) + '-' + G.CurrCode, G.AcctID, G.CurrCode, F.InitBalance, F.InitBalanceFC,
    G.Debit, G.DebitFC, G.Credit, G.CreditFC, E.Balance, E.BalanceFC
FROM (SELECT AcctID, CurrCode, MIN(PeriodID) AS FirstPeriod, MAX(PeriodID) AS LastPeriod,
        ROUND(SUM(Debit), 6) AS Debit, ROUND(SUM(DebitFC), 6) AS DebitFC, ROUND(SUM(Credit), 6) AS Credit,
        ROUND(SUM(CreditFC), 6) AS CreditFC
    FROM #TGLAcctBalance GROUP BY AcctID, CurrCode) G
INNER JOIN #TGLAcctBalance F ON F.AcctID = G.AcctID AND F.CurrCode = G.CurrCode AND F.PeriodID = G.FirstPeriod
INNER JOIN #TGLAcctBalance E ON E.AcctID = G.AcctID AND E.CurrCode = G.CurrCode AND E.PeriodID = G.LastPeriod
@DropWorking
DROP TABLE #TGLBalancePost
DROP TABLE #TGLAcctBalance
