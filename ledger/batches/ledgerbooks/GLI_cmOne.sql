-- First case: the begin period is the current GL period or an earlier
-- one, so T0211008 holds its posted opening and year sums.
-- The posted opening, movement and year sums of the begin period.
INSERT INTO #TAcctItemSource (@PerCol AcctID@SrcItems@SrcKeyCols,
    InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC)
SELECT @PerBal AcctID@SrcItems@SrcKeyVals,
    ROUND(SUM(InitBalanceQty), 6), ROUND(SUM(InitBalance), 6), ROUND(SUM(InitBalanceFC), 6),
    ROUND(SUM(DebitQty), 6), ROUND(SUM(Debit), 6), ROUND(SUM(DebitFC), 6), ROUND(SUM(CreditQty), 6), ROUND(SUM(Credit), 6), ROUND(SUM(CreditFC), 6),
    ROUND(SUM(YearDebitQty), 6), ROUND(SUM(YearDebit), 6), ROUND(SUM(YearDebitFC), 6), ROUND(SUM(YearCreditQty), 6), ROUND(SUM(YearCredit), 6), ROUND(SUM(YearCreditFC), 6)
FROM T0211008 WHERE DataType = 0 AND PeriodID = @BeginPeriodID AND (@BalanceWhere)
GROUP BY @PerBal AcctID@SrcItems
