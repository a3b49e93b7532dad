-- SysTag: QX
-- SqlTag: PeriodCloseBalance
-- rights: open

-- Posted account balances with their account (AcctLevelCode for the in-use
-- tests of accounts; code, names, balance direction AcctDC, check-item
-- format, bank, rate-adjustment and type for the period-end runs) and the
-- last day of their period (PostingTo).
SELECT b.PeriodID, b.AcctID, b.DataType, b.CurrCode, b.InitBalanceQty, b.InitBalance, b.InitBalanceFC, b.DebitQty, b.Debit, b.DebitFC, b.CreditQty, b.Credit, b.CreditFC, b.YearDebitQty, b.YearDebit, b.YearDebitFC, b.YearCreditQty, b.YearCredit, b.YearCreditFC, b.BalanceQty, b.Balance, b.BalanceFC,
       a.LevelCode AS AcctLevelCode, a.AcctCode, a.AcctName, a.FullName, a.DC AS AcctDC, a.ACItemFormat, a.IsBank,
       a.AdjustRate, a.AcctType, p.PostingTo
FROM T0211007 b
LEFT JOIN T0102010 a ON a.AcctID = b.AcctID
LEFT JOIN T0102000 p ON p.PeriodID = b.PeriodID
