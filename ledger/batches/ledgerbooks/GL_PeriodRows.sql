-- The period rows of the general ledger and of the balance tables (a part
-- of their batches, no batch of its own): the posting rows of the range in
-- #TGLBalancePost (closed periods, up to the one before the current GL
-- period and at most EndPeriod, from T0211007; the open ones from
-- #TGLTempPost of the simulated posting), then the table's own step on
-- them, empty rows for leaf accounts without any, the roll-up into every
-- ancestor (#TGLAcctBalance), every listed account in every period of the
-- range (#TGLAcctBalance_ALL, RowID account-period-currency) and the hide
-- options. The currency mode fills CurrRows (the rows of one currency),
-- LeafCurr (the leaf accounts of that currency) and Accounts (the accounts
-- listed for every period); a table that carries columns of its own adds
-- them to #TGLBalancePost in its step and has them summed by the roll-up
-- and carried into the period grid (ExtraCols, ExtraSums, ExtraValues).
-- The variable LastClosed (the last closed period, at most EndPeriod) stays
-- declared for the rest of the batch.
DECLARE @GLNowPeriodID int, @LastClosed int, @MaxPeriod int
SELECT @GLNowPeriodID = ISNULL(GLNowPeriodID, 0) FROM T0100000 WHERE DefID = 1
SELECT @LastClosed = @GLNowPeriodID - 1
IF @LastClosed > @EndPeriod SELECT @LastClosed = @EndPeriod
IF OBJECT_ID('tempdb..#TGLBalancePost') IS NOT NULL DROP TABLE #TGLBalancePost
CREATE TABLE #TGLBalancePost (PeriodID int NOT NULL, AcctID int NOT NULL, DataType int NULL, CurrCode nvarchar(8) NULL,
    InitBalanceQty numeric(19,6) NULL, InitBalance numeric(19,6) NULL, InitBalanceFC numeric(19,6) NULL,
    DebitQty numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL,
    YearDebitQty numeric(19,6) NULL, YearDebit numeric(19,6) NULL, YearDebitFC numeric(19,6) NULL,
    YearCreditQty numeric(19,6) NULL, YearCredit numeric(19,6) NULL, YearCreditFC numeric(19,6) NULL,
    BalanceQty numeric(19,6) NULL, Balance numeric(19,6) NULL, BalanceFC numeric(19,6) NULL)
INSERT INTO #TGLBalancePost (PeriodID, AcctID, DataType, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC)
SELECT P.PeriodID, P.AcctID, 0, P.CurrCode, P.InitBalanceQty, P.InitBalance, P.InitBalanceFC, P.DebitQty, P.Debit, P.DebitFC, P.CreditQty, P.Credit, P.CreditFC, P.YearDebitQty, P.YearDebit, P.YearDebitFC, P.YearCreditQty, P.YearCredit, P.YearCreditFC, P.BalanceQty, P.Balance, P.BalanceFC
FROM T0211007 P INNER JOIN T0102010 TA ON TA.AcctID = P.AcctID
WHERE P.DataType = 0 AND P.PeriodID >= @BeginPeriod AND P.PeriodID <= @LastClosed @CurrRows @AcctWhere
INSERT INTO #TGLBalancePost (PeriodID, AcctID, DataType, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC)
SELECT P.PeriodID, P.AcctID, 0, P.CurrCode, P.InitBalanceQty, P.InitBalance, P.InitBalanceFC, P.DebitQty, P.Debit, P.DebitFC, P.CreditQty, P.Credit, P.CreditFC, P.YearDebitQty, P.YearDebit, P.YearDebitFC, P.YearCreditQty, P.YearCredit, P.YearCreditFC, P.BalanceQty, P.Balance, P.BalanceFC
FROM #TGLTempPost P INNER JOIN T0102010 TA ON TA.AcctID = P.AcctID
WHERE P.PeriodID > @LastClosed AND P.PeriodID >= @BeginPeriod AND P.PeriodID <= @EndPeriod @CurrRows @AcctWhere
-- Without a hide option every leaf account is listed in every period (the
-- rows already there found by period and account).
CREATE INDEX IX_TGLBalancePost ON #TGLBalancePost (PeriodID, AcctID)
@PostRowsStep
IF @BeingTag = 0 AND @BeingBalanceTag = 0 INSERT INTO #TGLBalancePost (PeriodID, AcctID, DataType, CurrCode)
SELECT T.PeriodID, TA.AcctID, 0, '@CurrCode' FROM T0102010 TA CROSS JOIN T0102000 T
WHERE TA.IsNode = 1 @LeafCurr AND T.PeriodID >= @BeginPeriod AND T.PeriodID <= @EndPeriod
    AND NOT EXISTS (SELECT 1 FROM #TGLBalancePost B WHERE B.PeriodID = T.PeriodID AND B.AcctID = TA.AcctID)
-- Roll-up: every row counts once for the account itself and once for each
-- ancestor (#TGLAncestor, from the chart alone, found by account).
@Ancestors
IF OBJECT_ID('tempdb..#TGLAcctBalance') IS NOT NULL DROP TABLE #TGLAcctBalance
-- The roll-up and the completed rows take the columns of #TGLBalancePost.
SELECT * INTO #TGLAcctBalance FROM #TGLBalancePost WHERE 1 = 0
INSERT INTO #TGLAcctBalance (AcctID, PeriodID, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC @ExtraCols)
SELECT X.AncestorID, B.PeriodID, '@CurrCode',
    ROUND(SUM(B.InitBalanceQty), 6), ROUND(SUM(B.InitBalance), 6), ROUND(SUM(B.InitBalanceFC), 6),
    ROUND(SUM(B.DebitQty), 6), ROUND(SUM(B.Debit), 6), ROUND(SUM(B.DebitFC), 6),
    ROUND(SUM(B.CreditQty), 6), ROUND(SUM(B.Credit), 6), ROUND(SUM(B.CreditFC), 6),
    ROUND(SUM(B.YearDebitQty), 6), ROUND(SUM(B.YearDebit), 6), ROUND(SUM(B.YearDebitFC), 6),
    ROUND(SUM(B.YearCreditQty), 6), ROUND(SUM(B.YearCredit), 6), ROUND(SUM(B.YearCreditFC), 6),
    ROUND(SUM(B.BalanceQty), 6), ROUND(SUM(B.Balance), 6), ROUND(SUM(B.BalanceFC), 6) @ExtraSums
FROM #TGLBalancePost B INNER JOIN #TGLAncestor X ON X.AcctID = B.AcctID
GROUP BY X.AncestorID, B.PeriodID
CREATE INDEX IX_TGLAcctBalance ON #TGLAcctBalance (AcctID, PeriodID)
SELECT @MaxPeriod = ISNULL(MAX(PeriodID), 0) FROM #TGLAcctBalance
-- Every listed account in every period from BeginPeriod to the last one with a row.
IF OBJECT_ID('tempdb..#TGLAcctBalance_ALL') IS NOT NULL DROP TABLE #TGLAcctBalance_ALL
SELECT * INTO #TGLAcctBalance_ALL FROM #TGLBalancePost WHERE 1 = 0
ALTER TABLE #TGLAcctBalance_ALL ADD RowID nvarchar(64) NULL
INSERT INTO #TGLAcctBalance_ALL (RowID, AcctID, PeriodID, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC @ExtraCols)
SELECT CAST(X.AcctID AS nvarchar(12)) + '-' + CAST(T.PeriodID AS nvarchar(12)) + '-' + '@CurrCode', X.AcctID, T.PeriodID,
    '@CurrCode', B.InitBalanceQty, B.InitBalance, B.InitBalanceFC, B.DebitQty, B.Debit, B.DebitFC, B.CreditQty, B.Credit, B.CreditFC, B.YearDebitQty, B.YearDebit, B.YearDebitFC, B.YearCreditQty, B.YearCredit, B.YearCreditFC, B.BalanceQty, B.Balance, B.BalanceFC @ExtraValues
FROM @Accounts X CROSS JOIN T0102000 T
LEFT JOIN #TGLAcctBalance B ON B.AcctID = X.AcctID AND B.PeriodID = T.PeriodID
WHERE T.PeriodID >= @BeginPeriod AND T.PeriodID <= @MaxPeriod
-- The hide options, period by period.
IF @BeingBalanceTag = 1 DELETE FROM #TGLAcctBalance_ALL WHERE ISNULL(Balance, 0) = 0 AND ISNULL(Debit, 0) = 0 AND ISNULL(Credit, 0) = 0
IF @BeingBalanceTag = 0 AND @BeingTag = 1 DELETE FROM #TGLAcctBalance_ALL WHERE ISNULL(Debit, 0) = 0 AND ISNULL(Credit, 0) = 0
