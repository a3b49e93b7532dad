-- SysTag: QX
-- SqlTag: FINGLItemBalance
-- rights: 2076 | guarded
-- reads: T0100007, T0100020, T0100025, T0100030, T0100035, T0100045, T0100048, T0100095, T0101000, T0101001, T0101010, T0102000, T0102010, T0102053, T0102055, T0103010, T0103011, T0103020, T0108010, T0108011, T0108101, T0108102, T0108103, T0108104, T0110100, T0210100, T0210120, T0211008

-- The rows of the check-item balance table: the session table
-- #TGLItemBalance, which the table's batches
-- (modules/ledgerbooks/batches/GLIB_*.sql) drop, create and fill before it
-- is read, with the row's account, the account's unit and the row
-- currency's name and display format. Rows without an account (the
-- two-dimension layout, the collecting rows of an item, the total) carry
-- no account fields. ItemKey and StatKey are the keys the rows were grouped
-- by (ItemCode and StatCode are the names' codes, which two item values
-- may share). The tables listed under "reads" are those the batches read.
-- The unit names are joined once per unit code (a name looked up per row
-- cost PostgreSQL a sub-plan run for each of the rows).
SELECT B.RowID, B.IndexNo, B.DataType, B.CurrCode, B.ItemLevelCode, B.StatLevelCode, B.AcctID, B.ItemID, B.ItemCode,
       B.ItemName, B.FTCode, B.StatID, B.StatCode, B.StatName, B.ItemKey, B.StatKey,
       B.InitBalanceQty, B.InitBalancePrice, B.InitDC, B.InitBalance, B.InitBalanceFC,
       B.InitDebit, B.InitDebitFC, B.InitCredit, B.InitCreditFC,
       B.DebitQty, B.Debit, B.DebitFC, B.CreditQty, B.Credit, B.CreditFC,
       B.YearDebitQty, B.YearDebit, B.YearDebitFC, B.YearCreditQty, B.YearCredit, B.YearCreditFC,
       B.BalanceQty, B.BalancePrice, B.DC, B.Balance, B.BalanceFC,
       B.BalanceDebit, B.BalanceDebitFC, B.BalanceCredit, B.BalanceCreditFC,
       A.AcctCode, A.AcctName, A.FullName, A.DC AS AcctDC, A.CurrCode AS AcctCurrCode, A.LevelCode, A.Levels,
       A.AcctType, A.IsNode, A.Frozen, A.QtyEnter, A.IsCashFlow, A.ACItemFormat,
       CAST(U.UMName AS nvarchar(16)) AS UMName,
       C.CurrName, C.DeciDigit, C.FormatStr
FROM #TGLItemBalance B
LEFT JOIN T0102010 A ON A.AcctID = B.AcctID
LEFT JOIN (SELECT UMCode, MAX(UMName) AS UMName FROM T0100045 GROUP BY UMCode) U ON U.UMCode = A.UMCode
LEFT JOIN T0100035 C ON C.CurrCode = B.CurrCode
