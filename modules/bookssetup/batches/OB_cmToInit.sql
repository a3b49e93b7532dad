-- rights: 2003
-- writes: T0211007, T0211008, T0211018
-- The consolidated view: the balance engine's #TAcctBalance (every account
-- at every level, the type rows and the total, home amounts over all
-- currencies, each balance absolute with its direction) into the work
-- table #TInitBalance (created empty by OB_cmInitTable.sql). With
-- @OnlyIsNode 1 only leaf accounts and the type and total rows.
INSERT INTO #TInitBalance (RowID, AcctID, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, InitBalancePrice, InitDC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC, BalancePrice, DC)
SELECT B.RowID, B.AcctID, B.CurrCode, B.InitBalanceQty, B.InitBalance, B.InitBalanceFC, B.InitBalancePrice, B.InitDC, B.DebitQty, B.Debit, B.DebitFC, B.CreditQty, B.Credit, B.CreditFC, B.YearDebitQty, B.YearDebit, B.YearDebitFC, B.YearCreditQty, B.YearCredit, B.YearCreditFC, B.BalanceQty, B.Balance, B.BalanceFC, B.BalancePrice, B.DC
FROM #TAcctBalance B
WHERE @OnlyIsNode = 0 OR B.AcctID <= 0 OR EXISTS (SELECT 1 FROM T0102010 A WHERE A.AcctID = B.AcctID AND A.IsNode = 1)
