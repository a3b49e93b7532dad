-- SysTag: QX
-- SqlTag: FINGLItem
-- rights: 2066 | guarded
-- reads: T0100007, T0100020, T0100025, T0100030, T0100035, T0100048, T0100095, T0101000, T0101001, T0101010, T0102000, T0102010, T0102053, T0102055, T0103010, T0103011, T0103020, T0108010, T0108011, T0108101, T0108102, T0108103, T0108104, T0110100, T0210100, T0210120, T0211008

-- The rows of the check-item general ledger: the session table #TGLItem,
-- which the ledger's batch (modules/ledgerbooks/batches/GLI_*.sql and
-- GLIL_*.sql) drops, creates and fills before it is read, with the period's
-- number and code and the display format of the row's currency. The tables
-- listed under "reads" are those the batch reads: the check-item balances,
-- the vouchers, the periods and the master tables the name steps of the
-- item types join.
SELECT I.RowID, I.IndexNo, I.DocMonth, I.DocDay, I.DataType, I.CurrCode, I.PeriodID, I.ItemLevelCode, I.ItemID,
       I.ItemCode, I.ItemName, I.FTCode, I.GroupKey, I.DebitQty, I.Debit, I.DebitFC, I.CreditQty, I.Credit, I.CreditFC,
       I.BalanceQty, I.BalancePrice, I.DC, I.Balance, I.BalanceFC, I.DocSNum, I.NULLStr,
       P.[No], P.PeriodCode, C.DeciDigit, C.FormatStr
FROM #TGLItem I
LEFT JOIN T0102000 P ON P.PeriodID = I.PeriodID
LEFT JOIN T0100035 C ON C.CurrCode = I.CurrCode
