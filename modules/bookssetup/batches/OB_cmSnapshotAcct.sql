-- rights: 2003
-- writes: T0211007, T0211008, T0211018
-- The load state of the accounts a save wrote (@AcctWhere: one account,
-- or the edited rows of the work table) taken again after the save: their
-- stored balance rows of @PeriodID and @YearPeriodID in '@CurrCode'
-- replace those of #TInitStored.
DELETE FROM #TInitStored WHERE 1 = 1 @AcctWhere
INSERT INTO #TInitStored (PeriodID, AcctID, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC)
SELECT PeriodID, AcctID, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC
FROM T0211007 WHERE PeriodID IN (@PeriodID, @YearPeriodID) AND DataType = 0 AND CurrCode = '@CurrCode'
  @AcctWhere
