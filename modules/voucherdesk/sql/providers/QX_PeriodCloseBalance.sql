-- SysTag: QX
-- SqlTag: PeriodCloseBalance
-- rights: open

-- Posted account balances with the level code of their account
-- (AcctLevelCode), for the in-use tests of accounts.
SELECT b.PeriodID, b.AcctID, b.DataType, b.CurrCode, b.InitBalanceQty, b.InitBalance, b.InitBalanceFC, b.DebitQty, b.Debit, b.DebitFC, b.CreditQty, b.Credit, b.CreditFC, b.YearDebitQty, b.YearDebit, b.YearDebitFC, b.YearCreditQty, b.YearCredit, b.YearCreditFC, b.BalanceQty, b.Balance, b.BalanceFC,
       a.LevelCode AS AcctLevelCode
FROM T0211007 b
LEFT JOIN T0102010 a ON a.AcctID = b.AcctID
