-- The year sums of the end period's fiscal year. When the range crosses a
-- year end (the end year's first period lies after the begin period), the
-- source rows' year sums are replaced by the movement of the end year's
-- periods within the range: the posted check-item balances of those
-- periods and, with unposted vouchers, their unposted lines, as the case
-- batch counts the range's movement. Within one year nothing changes.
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
INSERT INTO #TAcctItemSource (AcctID@SrcItems@SrcKeyCols,
    YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC)
SELECT L.ItAcctID@SrcLineItems@SrcKeyVals,
    ROUND(SUM(CASE WHEN ISNULL(L.ItDebit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END), 6), ROUND(SUM(ISNULL(L.ItDebit, 0)), 6),
    ROUND(SUM(ISNULL(L.ItDebitFC, 0)), 6),
    ROUND(SUM(CASE WHEN ISNULL(L.ItCredit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END), 6), ROUND(SUM(ISNULL(L.ItCredit, 0)), 6),
    ROUND(SUM(ISNULL(L.ItCreditFC, 0)), 6)
FROM T0210120 L INNER JOIN T0210100 H ON H.DocEntry = L.DocEntry
WHERE @DueTag = 1 AND ISNULL(H.DueTag, 0) = 0 AND ISNULL(H.DocStatus, '') <> 'CA' AND @EndYearFirst > @BeginPeriodID
    AND H.PeriodID >= @EndYearFirst AND H.PeriodID <= @EndPeriodID AND (@DocWhere)
GROUP BY L.ItAcctID@SrcLineItems
