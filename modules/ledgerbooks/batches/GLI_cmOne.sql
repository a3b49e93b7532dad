-- First case: the begin period is the current GL period or an earlier
-- one, so T0211008 holds its posted opening and year sums.
-- The posted opening, movement and year sums of the begin period.
INSERT INTO #TAcctItemSource (@PerCol AcctID@SrcItems,
    InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC)
SELECT @PerBal AcctID@SrcItems,
    ROUND(SUM(InitBalanceQty), 6), ROUND(SUM(InitBalance), 6), ROUND(SUM(InitBalanceFC), 6),
    ROUND(SUM(DebitQty), 6), ROUND(SUM(Debit), 6), ROUND(SUM(DebitFC), 6), ROUND(SUM(CreditQty), 6), ROUND(SUM(Credit), 6), ROUND(SUM(CreditFC), 6),
    ROUND(SUM(YearDebitQty), 6), ROUND(SUM(YearDebit), 6), ROUND(SUM(YearDebitFC), 6), ROUND(SUM(YearCreditQty), 6), ROUND(SUM(YearCredit), 6), ROUND(SUM(YearCreditFC), 6)
FROM T0211008 WHERE DataType = 0 AND PeriodID = @BeginPeriodID AND (@BalanceWhere)
GROUP BY @PerBal AcctID@SrcItems
-- The posted movement of the later periods of the range, also as year
-- sums.
INSERT INTO #TAcctItemSource (@PerCol AcctID@SrcItems,
    DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC)
SELECT @PerBal AcctID@SrcItems,
    ROUND(SUM(DebitQty), 6), ROUND(SUM(Debit), 6), ROUND(SUM(DebitFC), 6), ROUND(SUM(CreditQty), 6), ROUND(SUM(Credit), 6), ROUND(SUM(CreditFC), 6),
    ROUND(SUM(DebitQty), 6), ROUND(SUM(Debit), 6), ROUND(SUM(DebitFC), 6), ROUND(SUM(CreditQty), 6), ROUND(SUM(Credit), 6), ROUND(SUM(CreditFC), 6)
FROM T0211008 WHERE DataType = 0 AND PeriodID > @BeginPeriodID AND PeriodID <= @EndPeriodID AND (@BalanceWhere)
GROUP BY @PerBal AcctID@SrcItems
-- With unposted vouchers: the movement of the unposted, uncancelled
-- vouchers of the range, also as year sums (openings 0).
INSERT INTO #TAcctItemSource (@PerCol AcctID@SrcItems,
    InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC)
SELECT @PerDoc L.ItAcctID@SrcLineItems,
    0, 0, 0,
    ROUND(SUM(CASE WHEN ISNULL(L.ItDebit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END), 6), ROUND(SUM(ISNULL(L.ItDebit, 0)), 6), ROUND(SUM(ISNULL(L.ItDebitFC, 0)), 6),
    ROUND(SUM(CASE WHEN ISNULL(L.ItCredit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END), 6), ROUND(SUM(ISNULL(L.ItCredit, 0)), 6), ROUND(SUM(ISNULL(L.ItCreditFC, 0)), 6),
    ROUND(SUM(CASE WHEN ISNULL(L.ItDebit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END), 6), ROUND(SUM(ISNULL(L.ItDebit, 0)), 6), ROUND(SUM(ISNULL(L.ItDebitFC, 0)), 6),
    ROUND(SUM(CASE WHEN ISNULL(L.ItCredit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END), 6), ROUND(SUM(ISNULL(L.ItCredit, 0)), 6), ROUND(SUM(ISNULL(L.ItCreditFC, 0)), 6)
FROM T0210120 L INNER JOIN T0210100 H ON H.DocEntry = L.DocEntry
WHERE @DueTag = 1 AND ISNULL(H.DueTag, 0) = 0 AND ISNULL(H.DocStatus, '') <> 'CA'
    AND H.PeriodID >= @BeginPeriodID AND H.PeriodID <= @EndPeriodID AND (@DocWhere)
GROUP BY @PerDoc L.ItAcctID@SrcLineItems
