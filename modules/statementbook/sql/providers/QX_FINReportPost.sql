-- SysTag: QX
-- SqlTag: FINReportPost
-- rights: 2091, 2092, 2093, 2095 | guarded
-- reads: T0100000, T0100035, T0100000, T0102000, T0102010, T0210100, T0210120, T0211007, T0211009

-- The account values of one value set of a statement: the session table
-- #TFinReportPost, which the statement's balance batch drops, creates and
-- fills before it is read. One row per account and currency (RowID
-- "AcctID-CurrCode"), per account type (AcctID = minus the type) and the
-- total (AcctID 0). Opening, movement, year and closing amounts read
-- positive on the account's own side; the debit and credit splits hold the
-- net balance on one side. The tables listed under "reads" are those the
-- batches read.
SELECT R.RowID, R.AcctID, R.CurrCode, R.InitBalanceQty, R.InitBalancePrice, R.InitDC, R.InitBalance, R.InitBalanceFC,
       R.InitDebit, R.InitDebitFC, R.InitCredit, R.InitCreditFC, R.HappenBalance, R.HappenBalanceFC,
       R.DebitQty, R.Debit, R.DebitFC, R.CreditQty, R.Credit, R.CreditFC,
       R.YearDebitQty, R.YearDebit, R.YearDebitFC, R.YearCreditQty, R.YearCredit, R.YearCreditFC,
       R.YearBalance, R.YearBalanceFC, R.BalanceQty, R.BalancePrice, R.DC, R.Balance, R.BalanceFC,
       R.BalanceDebit, R.BalanceDebitFC, R.BalanceCredit, R.BalanceCreditFC
FROM #TFinReportPost R
