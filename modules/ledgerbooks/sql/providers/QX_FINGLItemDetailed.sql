-- SysTag: QX
-- SqlTag: FINGLItemDetailed
-- rights: 2067 | guarded
-- reads: T0000050, T0100000, T0100007, T0100020, T0100025, T0100030, T0100035, T0100044, T0100045, T0100048, T0100095, T0101000, T0101001, T0101010, T0102000, T0102010, T0102053, T0102055, T0103010, T0103011, T0103020, T0108010, T0108011, T0108101, T0108102, T0108103, T0108104, T0110100, T0210100, T0210120, T0211008

-- The rows of the check-item detailed ledger: the session table
-- #TGLItemDetailed, which the book's batches (batches/GLID_*.sql with the
-- balance table's first batch) drop, create and fill before it is read,
-- with the period, the account, the currency's display format, the unit,
-- the payment method, the offsetting account, the source document's type
-- and the codes and names of the line's check items, which the batch looks
-- up once per distinct key into #TGLItemDetailedName (by the line's KeyNo;
-- openings, subtotals and the total have none). RowID numbers the rows of
-- one load; IndexNo is the sort key, and IndexNo, the view's columns,
-- PeriodID, DocDate, DocSNum, DocIndex, DocEntry, DocIt the order the
-- running balance was taken in. The tables listed under "reads" are those
-- the batches read.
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
       OA.AcctCode AS OffsAcctCode, OA.FullName AS OffsFullName, OT.ObjName, CU.DeciDigit, CU.FormatStr,
       D.Project, D.SupplierID, D.CustomerID, D.DeptID, D.EmpID, D.PartID, D.POCode, D.OGCode, D.SOCode, D.FTCode,
       D.WHCode, D.DefRef1, D.DefRef2, D.DefRef3, D.DefRef4, D.DefRef5, D.DefRef6, D.DefRef7, D.DefRef8,
       N.DeptCode, N.DeptName, N.EmpCode, N.EmpName, N.CustCode, N.CustName, N.SuppCode, N.SuppName,
       N.WHName, N.PartCode, N.PartDesc, N.ProjCode, N.ProjTitle, N.DefRef1Code, N.DefRef2Code, N.DefRef3Code,
       N.DefRef4Code, N.DefRef5Code, N.DefRef6Code, N.DefRef7Code, N.DefRef8Code, N.DefRef1Name, N.DefRef2Name,
       N.DefRef3Name, N.DefRef4Name, N.DefRef5Name, N.DefRef6Name, N.DefRef7Name, N.DefRef8Name
FROM #TGLItemDetailed D
LEFT JOIN T0102000 P ON P.PeriodID = D.PeriodID
LEFT JOIN T0102010 TA ON TA.AcctID = D.AcctID
LEFT JOIN T0100035 CU ON CU.CurrCode = D.CurrCode
LEFT JOIN T0100045 UM ON UM.UMCode = D.UMCode
LEFT JOIN T0102010 OA ON OA.AcctID = D.OffsettingAcctID
LEFT JOIN T0000050 OT ON OT.ObjType = D.BaseType
LEFT JOIN #TGLItemDetailedName N ON N.KeyNo = D.KeyNo
