-- Third case: the begin period lies in a later year than the current GL
-- period.
-- The posted opening of the current GL period, stored under the begin
-- period.
INSERT INTO #TAcctItemSource (@PerCol AcctID@SrcItems@SrcKeyCols,
    InitBalanceQty, InitBalance, InitBalanceFC)
SELECT @PerBegin AcctID@SrcItems@SrcKeyVals,
    ROUND(SUM(InitBalanceQty), 6), ROUND(SUM(InitBalance), 6), ROUND(SUM(InitBalanceFC), 6)
FROM T0211008 WHERE DataType = 0 AND PeriodID = @GLNowPeriodID AND (@BalanceWhere)
GROUP BY AcctID@SrcItems
-- The vouchers from the current GL period to the period before the begin
-- period (posted ones; all with unposted vouchers) join the opening.
INSERT INTO #TAcctItemSource (@PerCol AcctID@SrcItems@SrcKeyCols,
    InitBalanceQty, InitBalance, InitBalanceFC)
SELECT @PerBegin L.ItAcctID@SrcLineItems@SrcKeyVals,
    ROUND(SUM(CASE WHEN ISNULL(L.ItCredit, 0) = 0 THEN ISNULL(L.Qty, 0) ELSE 0 - ISNULL(L.Qty, 0) END), 6),
    ROUND(SUM(ISNULL(L.ItDebit, 0) - ISNULL(L.ItCredit, 0)), 6), ROUND(SUM(ISNULL(L.ItDebitFC, 0) - ISNULL(L.ItCreditFC, 0)), 6)
FROM T0210120 L INNER JOIN T0210100 H ON H.DocEntry = L.DocEntry
WHERE ISNULL(H.DocStatus, '') <> 'CA' AND (ISNULL(H.DueTag, 0) = 1 OR @DueTag = 1)
    AND H.PeriodID >= @GLNowPeriodID AND H.PeriodID < @BeginPeriodID AND (@DocWhere)
GROUP BY L.ItAcctID@SrcLineItems
-- The vouchers from the first period of the begin period's year to the
-- period before it (posted ones; all with unposted vouchers): the year
-- sums before the begin period.
INSERT INTO #TAcctItemSource (@PerCol AcctID@SrcItems@SrcKeyCols,
    YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC)
SELECT @PerBegin L.ItAcctID@SrcLineItems@SrcKeyVals,
    ROUND(SUM(CASE WHEN ISNULL(L.ItDebit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END), 6), ROUND(SUM(ISNULL(L.ItDebit, 0)), 6), ROUND(SUM(ISNULL(L.ItDebitFC, 0)), 6),
    ROUND(SUM(CASE WHEN ISNULL(L.ItCredit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END), 6), ROUND(SUM(ISNULL(L.ItCredit, 0)), 6), ROUND(SUM(ISNULL(L.ItCreditFC, 0)), 6)
FROM T0210120 L INNER JOIN T0210100 H ON H.DocEntry = L.DocEntry
WHERE ISNULL(H.DocStatus, '') <> 'CA' AND (ISNULL(H.DueTag, 0) = 1 OR @DueTag = 1)
    AND H.PeriodID >= @YearBeginPeriod AND H.PeriodID < @BeginPeriodID AND (@DocWhere)
GROUP BY L.ItAcctID@SrcLineItems
