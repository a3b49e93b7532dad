-- SysTag: QX
-- SqlTag: FINAutoPostForValue
-- rights: 2054 | guarded
-- reads: T0100000, T0102000, T0102010, T0210100, T0210120, T0211007, T0211008

SELECT V.RowID, V.AcctID, V.CurrCode, V.InitBalanceQty, V.InitBalancePrice, V.InitDC, V.InitBalance, V.InitBalanceFC,
       V.InitDebit, V.InitDebitFC, V.InitCredit, V.InitCreditFC, V.HappenBalance, V.HappenBalanceFC,
       V.DebitQty, V.Debit, V.DebitFC, V.CreditQty, V.Credit, V.CreditFC,
       V.YearDebitQty, V.YearDebit, V.YearDebitFC, V.YearCreditQty, V.YearCredit, V.YearCreditFC,
       V.YearBalance, V.YearBalanceFC, V.BalanceQty, V.BalancePrice, V.DC, V.Balance, V.BalanceFC,
       V.BalanceDebit, V.BalanceDebitFC, V.BalanceCredit, V.BalanceCreditFC,
       A.AcctCode, A.AcctName, A.AcctType, A.Levels, A.LevelCode
FROM #TGLAutoPost V
LEFT JOIN T0102010 A ON A.AcctID = V.AcctID
-- The automatic transfer's account values of the session (#TGLAutoPost,
-- filled by the run's value batch, which reads the balance tables, the
-- chart and the voucher tables whole): one row per account, rolled up over
-- its descendants, and the total rows (AcctID 0 and below); the account's
-- code, name, type and level for the display.
