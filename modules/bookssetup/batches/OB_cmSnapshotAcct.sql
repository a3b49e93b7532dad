-- rights: 2003
-- writes: T0211007, T0211008, T0211018
-- The load state of one account (@AcctID) taken again after the by-item
-- entry saved its rows: its stored balance rows of @PeriodID and
-- @YearPeriodID in '@CurrCode' replace those of #TInitStored.
DELETE FROM #TInitStored WHERE AcctID = @AcctID
INSERT INTO #TInitStored (PeriodID, AcctID, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC)
SELECT PeriodID, AcctID, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC
FROM T0211007 WHERE (PeriodID = @PeriodID OR PeriodID = @YearPeriodID) AND DataType = 0 AND CurrCode = '@CurrCode'
  AND AcctID = @AcctID
