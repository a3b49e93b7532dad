-- First case: the begin period is the current GL period or an earlier
-- one, so T0211008 holds its posted opening and year sums.
-- One read of the range's posted balances: the opening of the begin
-- period, the movement of every period of the range, and as year sums the
-- begin period's and the later periods' movement.
INSERT INTO #TAcctItemSource (@PerCol AcctID@SrcItems@SrcKeyCols,
    InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC)
SELECT @PerBal AcctID@SrcItems@SrcKeyVals,
    ROUND(SUM(CASE WHEN PeriodID = @BeginPeriodID THEN InitBalanceQty END), 6), ROUND(SUM(CASE WHEN PeriodID = @BeginPeriodID THEN InitBalance END), 6),
    ROUND(SUM(CASE WHEN PeriodID = @BeginPeriodID THEN InitBalanceFC END), 6),
    ROUND(SUM(DebitQty), 6), ROUND(SUM(Debit), 6), ROUND(SUM(DebitFC), 6), ROUND(SUM(CreditQty), 6), ROUND(SUM(Credit), 6), ROUND(SUM(CreditFC), 6),
    ROUND(SUM(CASE WHEN PeriodID = @BeginPeriodID THEN YearDebitQty ELSE DebitQty END), 6), ROUND(SUM(CASE WHEN PeriodID = @BeginPeriodID THEN YearDebit ELSE Debit END), 6),
    ROUND(SUM(CASE WHEN PeriodID = @BeginPeriodID THEN YearDebitFC ELSE DebitFC END), 6), ROUND(SUM(CASE WHEN PeriodID = @BeginPeriodID THEN YearCreditQty ELSE CreditQty END), 6),
    ROUND(SUM(CASE WHEN PeriodID = @BeginPeriodID THEN YearCredit ELSE Credit END), 6), ROUND(SUM(CASE WHEN PeriodID = @BeginPeriodID THEN YearCreditFC ELSE CreditFC END), 6)
FROM T0211008 WHERE DataType = 0 AND PeriodID >= @BeginPeriodID AND PeriodID <= @EndPeriodID AND (@BalanceWhere)
GROUP BY @PerBal AcctID@SrcItems
