-- First case: the begin period is the current GL period or an earlier
-- one, so T0211008 holds its posted opening and year sums.
-- The posted balances of the range in one pass, one source row per key:
-- the begin period gives the opening and its year sums, every period of
-- the range its movement, the later ones also as year sums. The year sums
-- are the range's movement plus the begin period's year sums before its
-- movement, so only the begin period's rows add more than the movement
-- (the books read a missing sum as 0).
INSERT INTO #TAcctItemSource (@PerCol AcctID@SrcItems@SrcKeyCols,
    InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC)
SELECT @PerBal AcctID@SrcItems@SrcKeyVals,
    ROUND(SUM(CASE WHEN PeriodID = @BeginPeriodID THEN InitBalanceQty END), 6),
    ROUND(SUM(CASE WHEN PeriodID = @BeginPeriodID THEN InitBalance END), 6),
    ROUND(SUM(CASE WHEN PeriodID = @BeginPeriodID THEN InitBalanceFC END), 6),
    ROUND(SUM(DebitQty), 6), ROUND(SUM(Debit), 6), ROUND(SUM(DebitFC), 6), ROUND(SUM(CreditQty), 6), ROUND(SUM(Credit), 6), ROUND(SUM(CreditFC), 6),
    ROUND(ISNULL(SUM(DebitQty), 0) + ISNULL(SUM(CASE WHEN PeriodID = @BeginPeriodID THEN ISNULL(YearDebitQty, 0) - ISNULL(DebitQty, 0) END), 0), 6),
    ROUND(ISNULL(SUM(Debit), 0) + ISNULL(SUM(CASE WHEN PeriodID = @BeginPeriodID THEN ISNULL(YearDebit, 0) - ISNULL(Debit, 0) END), 0), 6),
    ROUND(ISNULL(SUM(DebitFC), 0) + ISNULL(SUM(CASE WHEN PeriodID = @BeginPeriodID THEN ISNULL(YearDebitFC, 0) - ISNULL(DebitFC, 0) END), 0), 6),
    ROUND(ISNULL(SUM(CreditQty), 0) + ISNULL(SUM(CASE WHEN PeriodID = @BeginPeriodID THEN ISNULL(YearCreditQty, 0) - ISNULL(CreditQty, 0) END), 0), 6),
    ROUND(ISNULL(SUM(Credit), 0) + ISNULL(SUM(CASE WHEN PeriodID = @BeginPeriodID THEN ISNULL(YearCredit, 0) - ISNULL(Credit, 0) END), 0), 6),
    ROUND(ISNULL(SUM(CreditFC), 0) + ISNULL(SUM(CASE WHEN PeriodID = @BeginPeriodID THEN ISNULL(YearCreditFC, 0) - ISNULL(CreditFC, 0) END), 0), 6)
FROM T0211008 WHERE DataType = 0 AND PeriodID >= @BeginPeriodID AND PeriodID <= @EndPeriodID AND (@BalanceWhere)
GROUP BY @PerBal AcctID@SrcItems
