-- Second case: the begin period lies after the current GL period, in its
-- year.
-- The posted opening of the current GL period and the year sums before it,
-- stored under the begin period.
INSERT INTO #TAcctItemSource (@PerCol AcctID@SrcItems@SrcKeyCols,
    InitBalanceQty, InitBalance, InitBalanceFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC)
SELECT @PerBegin AcctID@SrcItems@SrcKeyVals,
    ROUND(SUM(InitBalanceQty), 6), ROUND(SUM(InitBalance), 6), ROUND(SUM(InitBalanceFC), 6),
    ROUND(SUM(ISNULL(YearDebitQty, 0) - ISNULL(DebitQty, 0)), 6), ROUND(SUM(ISNULL(YearDebit, 0) - ISNULL(Debit, 0)), 6), ROUND(SUM(ISNULL(YearDebitFC, 0) - ISNULL(DebitFC, 0)), 6), ROUND(SUM(ISNULL(YearCreditQty, 0) - ISNULL(CreditQty, 0)), 6), ROUND(SUM(ISNULL(YearCredit, 0) - ISNULL(Credit, 0)), 6), ROUND(SUM(ISNULL(YearCreditFC, 0) - ISNULL(CreditFC, 0)), 6)
FROM T0211008 WHERE DataType = 0 AND PeriodID = @GLNowPeriodID AND (@BalanceWhere)
GROUP BY AcctID@SrcItems
-- The vouchers from the current GL period to the period before the begin
-- period (posted ones; all with unposted vouchers) join the opening and
-- the year sums before the begin period.
INSERT INTO #TAcctItemSource (@PerCol AcctID@SrcItems@SrcKeyCols,
    InitBalanceQty, InitBalance, InitBalanceFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC)
SELECT @PerBegin L.ItAcctID@SrcLineItems@SrcKeyVals,
    ROUND(SUM(CASE WHEN ISNULL(L.ItCredit, 0) = 0 THEN ISNULL(L.Qty, 0) ELSE 0 - ISNULL(L.Qty, 0) END), 6),
    ROUND(SUM(ISNULL(L.ItDebit, 0) - ISNULL(L.ItCredit, 0)), 6), ROUND(SUM(ISNULL(L.ItDebitFC, 0) - ISNULL(L.ItCreditFC, 0)), 6),
    ROUND(SUM(CASE WHEN ISNULL(L.ItDebit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END), 6), ROUND(SUM(ISNULL(L.ItDebit, 0)), 6), ROUND(SUM(ISNULL(L.ItDebitFC, 0)), 6),
    ROUND(SUM(CASE WHEN ISNULL(L.ItCredit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END), 6), ROUND(SUM(ISNULL(L.ItCredit, 0)), 6), ROUND(SUM(ISNULL(L.ItCreditFC, 0)), 6)
FROM T0210120 L INNER JOIN T0210100 H ON H.DocEntry = L.DocEntry
WHERE ISNULL(H.DocStatus, '') <> 'CA' AND (ISNULL(H.DueTag, 0) = 1 OR @DueTag = 1)
    AND H.PeriodID >= @GLNowPeriodID AND H.PeriodID < @BeginPeriodID AND (@DocWhere)
GROUP BY L.ItAcctID@SrcLineItems
