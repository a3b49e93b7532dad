-- With unposted vouchers: the movement of the unposted, uncancelled
-- vouchers of the range, also as year sums (openings 0).
INSERT INTO #TAcctItemSource (@PerCol AcctID@SrcItems@SrcKeyCols,
    InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC)
SELECT @PerDoc L.ItAcctID@SrcLineItems@SrcKeyVals,
    0, 0, 0,
    ROUND(SUM(CASE WHEN ISNULL(L.ItDebit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END), 6), ROUND(SUM(ISNULL(L.ItDebit, 0)), 6), ROUND(SUM(ISNULL(L.ItDebitFC, 0)), 6),
    ROUND(SUM(CASE WHEN ISNULL(L.ItCredit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END), 6), ROUND(SUM(ISNULL(L.ItCredit, 0)), 6), ROUND(SUM(ISNULL(L.ItCreditFC, 0)), 6),
    ROUND(SUM(CASE WHEN ISNULL(L.ItDebit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END), 6), ROUND(SUM(ISNULL(L.ItDebit, 0)), 6), ROUND(SUM(ISNULL(L.ItDebitFC, 0)), 6),
    ROUND(SUM(CASE WHEN ISNULL(L.ItCredit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END), 6), ROUND(SUM(ISNULL(L.ItCredit, 0)), 6), ROUND(SUM(ISNULL(L.ItCreditFC, 0)), 6)
FROM T0210120 L INNER JOIN T0210100 H ON H.DocEntry = L.DocEntry
WHERE @DueTag = 1 AND ISNULL(H.DueTag, 0) = 0 AND ISNULL(H.DocStatus, '') <> 'CA'
    AND H.PeriodID >= @BeginPeriodID AND H.PeriodID <= @EndPeriodID AND (@DocWhere)
GROUP BY @PerDoc L.ItAcctID@SrcLineItems
