-- With unposted vouchers: the movement of the unposted, uncancelled
-- vouchers of the range, and their year sums (openings 0). Both sum lists
-- are written by GLItemCaseBatches (UnpostedSums): the year sums are the
-- movement's own sums (the same expressions, which the database computes
-- once) unless the range crosses the end year's start, where they count
-- the lines from the end year's first period on; a group without such a
-- line has no year sums (NULL), as the group rows' sums take it.
@UnpostedIf INSERT INTO #TAcctItemSource (@PerCol AcctID@SrcItems@SrcKeyCols,
    InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC)
SELECT @PerDoc L.ItAcctID@SrcLineItems@SrcKeyVals,
    0, 0, 0,
    @UnpostedSums,
    @UnpostedYearSums
FROM T0210120 L INNER JOIN T0210100 H ON H.DocEntry = L.DocEntry
WHERE @DueTag = 1 AND ISNULL(H.DueTag, 0) = 0 AND ISNULL(H.DocStatus, '') <> 'CA'
    AND H.PeriodID >= @BeginPeriodID AND H.PeriodID <= @EndPeriodID AND (@DocWhere)
GROUP BY @PerDoc L.ItAcctID@SrcLineItems
