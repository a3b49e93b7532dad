-- With unposted vouchers: the movement of the unposted, uncancelled
-- vouchers of the range, and their year sums (openings 0): the lines for
-- which @InEndYear holds, every line of the range unless the batch counts
-- the end period's fiscal year (GLItemCaseBatches::YearSums::OfTheEndYear).
-- A group without such a line has no year sums (NULL), as the group rows'
-- sums take it.
INSERT INTO #TAcctItemSource (@PerCol AcctID@SrcItems@SrcKeyCols,
    InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC)
SELECT @PerDoc L.ItAcctID@SrcLineItems@SrcKeyVals,
    0, 0, 0,
    ROUND(SUM(CASE WHEN ISNULL(L.ItDebit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END), 6), ROUND(SUM(ISNULL(L.ItDebit, 0)), 6), ROUND(SUM(ISNULL(L.ItDebitFC, 0)), 6),
    ROUND(SUM(CASE WHEN ISNULL(L.ItCredit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END), 6), ROUND(SUM(ISNULL(L.ItCredit, 0)), 6), ROUND(SUM(ISNULL(L.ItCreditFC, 0)), 6),
    ROUND(SUM(CASE WHEN @InEndYear THEN CASE WHEN ISNULL(L.ItDebit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END END), 6),
    ROUND(SUM(CASE WHEN @InEndYear THEN ISNULL(L.ItDebit, 0) END), 6), ROUND(SUM(CASE WHEN @InEndYear THEN ISNULL(L.ItDebitFC, 0) END), 6),
    ROUND(SUM(CASE WHEN @InEndYear THEN CASE WHEN ISNULL(L.ItCredit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END END), 6),
    ROUND(SUM(CASE WHEN @InEndYear THEN ISNULL(L.ItCredit, 0) END), 6), ROUND(SUM(CASE WHEN @InEndYear THEN ISNULL(L.ItCreditFC, 0) END), 6)
FROM T0210120 L INNER JOIN T0210100 H ON H.DocEntry = L.DocEntry
WHERE @DueTag = 1 AND ISNULL(H.DueTag, 0) = 0 AND ISNULL(H.DocStatus, '') <> 'CA'
    AND H.PeriodID >= @BeginPeriodID AND H.PeriodID <= @EndPeriodID AND (@DocWhere)
GROUP BY @PerDoc L.ItAcctID@SrcLineItems
