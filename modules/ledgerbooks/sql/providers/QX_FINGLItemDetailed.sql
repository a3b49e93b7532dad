-- SysTag: QX
-- SqlTag: FINGLItemDetailed
-- rights: 2067 | guarded
-- reads: T0000050, T0100000, T0100007, T0100020, T0100025, T0100030, T0100035, T0100044, T0100045, T0100048, T0100095, T0101000, T0101001, T0101010, T0102000, T0102010, T0102053, T0102055, T0103010, T0103011, T0103020, T0108010, T0108011, T0108101, T0108102, T0108103, T0108104, T0110100, T0210100, T0210120, T0211008

-- The rows of the check-item detailed ledger: the session table
-- #TGLItemDetailed, which the book's batches (batches/GLID_*.sql with the
-- balance table's first batch) drop, create and fill before it is read,
-- with the period, the account, the currency's display format, the unit,
-- the payment method, the offsetting account, the source document's type
-- and the names of the line's check items. RowID numbers the rows of one
-- load; IndexNo is the sort key, and IndexNo, the view's columns, PeriodID,
-- DocDate, DocSNum, DocIndex, DocEntry, DocIt the order the running balance
-- was taken in. The tables listed under "reads" are those the batches read.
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
       DP.DeptCode, DP.DeptName, EM.EmpCode, EM.EmpName, CS.CustCode, CS.CustName, SP.SuppCode, SP.SuppName,
       WH.WHName, PT.PartCode, PT.PartDesc, PJ.ProjCode, PJ.ProjTitle,
       V1.DacvCode AS DefRef1Code, V2.DacvCode AS DefRef2Code, V3.DacvCode AS DefRef3Code, V4.DacvCode AS DefRef4Code,
       V5.DacvCode AS DefRef5Code, V6.DacvCode AS DefRef6Code, V7.DacvCode AS DefRef7Code, V8.DacvCode AS DefRef8Code,
       V1.DacvName AS DefRef1Name, V2.DacvName AS DefRef2Name, V3.DacvName AS DefRef3Name, V4.DacvName AS DefRef4Name,
       V5.DacvName AS DefRef5Name, V6.DacvName AS DefRef6Name, V7.DacvName AS DefRef7Name, V8.DacvName AS DefRef8Name
FROM #TGLItemDetailed D
LEFT JOIN T0102000 P ON P.PeriodID = D.PeriodID
LEFT JOIN T0102010 TA ON TA.AcctID = D.AcctID
LEFT JOIN T0100035 CU ON CU.CurrCode = D.CurrCode
LEFT JOIN T0100045 UM ON UM.UMCode = D.UMCode
LEFT JOIN T0102010 OA ON OA.AcctID = D.OffsettingAcctID
LEFT JOIN T0000050 OT ON OT.ObjType = D.BaseType
LEFT JOIN T0100020 DP ON DP.DeptID = D.DeptID
LEFT JOIN T0100025 EM ON EM.EmpID = D.EmpID
LEFT JOIN T0108010 CS ON CS.CustomerID = D.CustomerID
LEFT JOIN T0103010 SP ON SP.SupplierID = D.SupplierID
LEFT JOIN T0100030 WH ON WH.FTCode = ISNULL(D.FTCode, '') AND WH.WHCode = D.WHCode
LEFT JOIN T0101010 PT ON PT.PartID = D.PartID
LEFT JOIN T0100048 PJ ON CAST(PJ.Project AS nvarchar(30)) = D.Project
LEFT JOIN T0102055 V1 ON V1.DacvID = D.DefRef1
LEFT JOIN T0102055 V2 ON V2.DacvID = D.DefRef2
LEFT JOIN T0102055 V3 ON V3.DacvID = D.DefRef3
LEFT JOIN T0102055 V4 ON V4.DacvID = D.DefRef4
LEFT JOIN T0102055 V5 ON V5.DacvID = D.DefRef5
LEFT JOIN T0102055 V6 ON V6.DacvID = D.DefRef6
LEFT JOIN T0102055 V7 ON V7.DacvID = D.DefRef7
LEFT JOIN T0102055 V8 ON V8.DacvID = D.DefRef8
