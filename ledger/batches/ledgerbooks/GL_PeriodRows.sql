-- The period rows of the general ledger and of the balance tables (a part
-- of their batches, no batch of its own): the posting rows of the range in
-- #TGLBalancePost (PostingRows: closed periods, up to the one before the
-- current GL period and at most EndPeriod, from T0211007; the open ones
-- from #TGLTempPost of the simulated posting; left empty when the range
-- rows read those tables themselves), then the table's own step on them, the roll-up's map (#TGLAncestor), then the roll-up the book needs
-- (RollUp): the period grid (GL_PeriodGrid.sql: every listed account in
-- every period, the hide options) or the range rows (GL_RangeRows.sql: one
-- row per account over the whole range). The currency mode fills CurrRows
-- (the rows of one currency); a table that carries columns of its own adds
-- them to #TGLBalancePost in its step. The variables LastClosed (the last
-- closed period, at most EndPeriod) and MaxPeriod (the last period of the
-- grid) stay declared for the rest of the batch.
-- OpenStored 1: the current GL period's rows are read from T0211007 (with
-- the closing the roll gives them) when the range ends at that period, the
-- period is in T0102000 and #TGLTempPost holds no row. A roll to the end
-- period or later writes a row of the current period for every stored row
-- of it (each is a key whose run starts there at the latest), so an empty
-- #TGLTempPost means either that T0211007 has no row of the period either
-- (OpenStored reads nothing) or that the simulated posting left the copy
-- to the reader (RangeForm -1 without unposted vouchers, RangeTest in
-- GLLedgerBatches.cpp): the same rows in both cases.
-- LastClosed and OpenStored are set by one statement (each statement of a
-- batch is a round trip on PostgreSQL): without a GL row in T0100000 both
-- tests are unknown, LastClosed stays NULL and OpenStored 0.
-- MapKept and ChartVersion are the kept map's (GLLedgerBatches' KeptAncestors).
DECLARE @GLNowPeriodID int, @LastClosed int, @MaxPeriod int, @OpenStored int, @MapKept int, @ChartVersion bigint
SELECT @GLNowPeriodID = ISNULL(GLNowPeriodID, 0) FROM T0100000 WHERE DefID = 1
SELECT @LastClosed = CASE WHEN @GLNowPeriodID - 1 > @EndPeriod THEN @EndPeriod ELSE @GLNowPeriodID - 1 END,
    @OpenStored = CASE WHEN @EndPeriod = @GLNowPeriodID AND EXISTS (SELECT 1 FROM T0102000 WHERE PeriodID = @GLNowPeriodID)
        AND NOT EXISTS (SELECT 1 FROM #TGLTempPost) THEN 1 ELSE 0 END
IF OBJECT_ID('tempdb..#TGLBalancePost') IS NOT NULL DROP TABLE #TGLBalancePost
CREATE TABLE #TGLBalancePost (PeriodID int NOT NULL, AcctID int NOT NULL, DataType int NULL, CurrCode nvarchar(8) NULL,
    InitBalanceQty numeric(19,6) NULL, InitBalance numeric(19,6) NULL, InitBalanceFC numeric(19,6) NULL,
    DebitQty numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL,
    YearDebitQty numeric(19,6) NULL, YearDebit numeric(19,6) NULL, YearDebitFC numeric(19,6) NULL,
    YearCreditQty numeric(19,6) NULL, YearCredit numeric(19,6) NULL, YearCreditFC numeric(19,6) NULL,
    BalanceQty numeric(19,6) NULL, Balance numeric(19,6) NULL, BalanceFC numeric(19,6) NULL)
@PostingRows
@PostRowsStep
-- Roll-up: every row counts once for the account itself and once for each
-- ancestor (#TGLAncestor, from the chart alone, found by account; kept from
-- the session's last load while the chart's tree has not changed).
@Ancestors
@RollUp
