-- The year sums of the end period's fiscal year. When the range crosses a
-- year end (the end year's first period lies after the begin period), the
-- source rows' year sums are replaced by the movement of the end year's
-- periods within the range: the posted check-item balances of those
-- periods here and, with unposted vouchers, their unposted lines in the
-- case batch's unposted step, which runs after this text and sums the
-- lines of @EndYearFirst on (GLItemCaseBatches::YearSums::OfTheEndYear:
-- the lines are read once for the range and the year). Within one year
-- nothing changes.
DECLARE @EndYearFirst int
SELECT @EndYearFirst = MIN(PeriodID) FROM T0102000
WHERE [Year] = (SELECT [Year] FROM T0102000 WHERE PeriodID = @EndPeriodID)
UPDATE #TAcctItemSource SET YearDebitQty = NULL, YearDebit = NULL, YearDebitFC = NULL, YearCreditQty = NULL,
    YearCredit = NULL, YearCreditFC = NULL
WHERE @EndYearFirst > @BeginPeriodID
INSERT INTO #TAcctItemSource (AcctID@SrcItems@SrcKeyCols,
    YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC)
SELECT AcctID@SrcItems@SrcKeyVals,
    ROUND(SUM(DebitQty), 6), ROUND(SUM(Debit), 6), ROUND(SUM(DebitFC), 6),
    ROUND(SUM(CreditQty), 6), ROUND(SUM(Credit), 6), ROUND(SUM(CreditFC), 6)
FROM T0211008
WHERE DataType = 0 AND (@BalanceWhere) AND PeriodID >= @EndYearFirst AND PeriodID <= @EndPeriodID AND @EndYearFirst > @BeginPeriodID
GROUP BY AcctID@SrcItems
