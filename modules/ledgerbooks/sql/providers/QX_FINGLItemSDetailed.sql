-- SysTag: QX
-- SqlTag: FINGLItemSDetailed
-- rights: 2066, 2067, 2076 | guarded
-- reads: T0000050, T0100000, T0100007, T0100020, T0100025, T0100030, T0100035, T0100044, T0100045, T0100048, T0100095, T0101000, T0101001, T0101010, T0102000, T0102010, T0102053, T0102055, T0103010, T0103011, T0103020, T0108010, T0108011, T0108101, T0108102, T0108103, T0108104, T0110100, T0210100, T0210120, T0211008

-- The rows of the linked check-item detailed ledger (F067S): the session
-- table #TGLItemDetailed of the same batches, with the columns of
-- QX_FINGLItemDetailed but the check-item dimensions and their names. The
-- twin is opened by another book with that book's object type in the
-- condition record (RefDataType), which governs what the form offers; the
-- server cannot tell whether a type the client names really opened it, so
-- the rows are guarded by the object types of the check-item books
-- themselves: a level on the general ledger, the detailed ledger or the
-- balance table of the check items reads them.
SELECT D.RowID, D.IndexNo, D.DataType, D.DocYear, D.DocMonth, D.DocDay, D.PeriodID, D.DocEntry, D.DocIt,
       D.DocIndex, D.DocDate, D.TaxDate, D.DocNum, D.NumCa, D.DocSNum, D.Explanation, D.CurrCode, D.ExchRate, D.Price,
       D.UMCode, D.PayDate, D.PayMethod, D.PayNum, D.ItemLevelCode, D.StatLevelCode, D.ItemID, D.ItemCode, D.ItemName,
       D.StatID, D.StatCode, D.StatName, D.DebitQty, D.Debit, D.DebitFC, D.CreditQty, D.Credit, D.CreditFC,
       D.BalanceQty, D.DC, D.Balance, D.BalanceFC, D.BaseRef, D.Maker, D.Ratifier, D.Checker, D.PurseBearer, D.Handler,
       D.BaseType, D.BaseEntry, D.OffsettingAcctID, D.AcctID, D.ItDesc, D.OffsettingItDesc,
       P.[No] AS PeriodNo, P.PeriodCode, TA.LevelCode, TA.AcctCode, TA.AcctName, TA.FullName, TA.DC AS AcctDC,
       CAST(ISNULL(CU.CurrName, D.CurrCode) AS nvarchar(50)) AS CurrName, UM.UMName,
       CAST(CASE WHEN D.PayMethod IS NULL THEN NULL
                 ELSE (SELECT PM.PayMthDesc FROM T0100044 PM WHERE CAST(PM.PayMethod AS nvarchar(20)) = D.PayMethod) END
            AS nvarchar(100)) AS PayMthDesc,
       OA.AcctCode AS OffsAcctCode, OA.FullName AS OffsFullName, OT.ObjName, CU.DeciDigit, CU.FormatStr
FROM #TGLItemDetailed D
LEFT JOIN T0102000 P ON P.PeriodID = D.PeriodID
LEFT JOIN T0102010 TA ON TA.AcctID = D.AcctID
LEFT JOIN T0100035 CU ON CU.CurrCode = D.CurrCode
LEFT JOIN T0100045 UM ON UM.UMCode = D.UMCode
LEFT JOIN T0102010 OA ON OA.AcctID = D.OffsettingAcctID
LEFT JOIN T0000050 OT ON OT.ObjType = D.BaseType
