-- The period rows of the general ledger and of the balance tables (a part
-- of their batches, no batch of its own): the posting rows of the range in
-- #TGLBalancePost (closed periods, up to the one before the current GL
-- period and at most EndPeriod, from T0211007; the open ones from
-- #TGLTempPost of the simulated posting), then the table's own step on
-- them, the roll-up's map (#TGLAncestor), then the roll-up the book needs
-- (RollUp): the period grid (GL_PeriodGrid.sql: every listed account in
-- every period, the hide options) or the range rows (GL_RangeRows.sql: one
-- row per account over the whole range). The currency mode fills CurrRows
-- (the rows of one currency); a table that carries columns of its own adds
-- them to #TGLBalancePost in its step. The variables LastClosed (the last
-- closed period, at most EndPeriod) and MaxPeriod (the last period of the
-- grid) stay declared for the rest of the batch.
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
@PostRowsStep
-- Roll-up: every row counts once for the account itself and once for each
-- ancestor (#TGLAncestor, from the chart alone, found by account).
@Ancestors
@RollUp
