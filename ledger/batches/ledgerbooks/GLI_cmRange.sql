-- The posted movement of the range (from the begin period on, or of the
-- later periods when the case took the begin period whole), also as year
-- sums.
INSERT INTO #TAcctItemSource (@PerCol AcctID@SrcItems@SrcKeyCols,
    DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC)
SELECT @PerBal AcctID@SrcItems@SrcKeyVals,
    ROUND(SUM(DebitQty), 6), ROUND(SUM(Debit), 6), ROUND(SUM(DebitFC), 6), ROUND(SUM(CreditQty), 6), ROUND(SUM(Credit), 6), ROUND(SUM(CreditFC), 6),
    ROUND(SUM(DebitQty), 6), ROUND(SUM(Debit), 6), ROUND(SUM(DebitFC), 6), ROUND(SUM(CreditQty), 6), ROUND(SUM(Credit), 6), ROUND(SUM(CreditFC), 6)
FROM T0211008 WHERE DataType = 0 AND PeriodID @RangeFrom AND PeriodID <= @EndPeriodID AND (@BalanceWhere)
GROUP BY @PerBal AcctID@SrcItems
