-- SysTag: QX
-- SqlTag: INVStockAccount
-- rights: 3555 | guarded
-- reads: T0101057, T0101058, T0101059, T0101013, T0101015, T0102000, T0000050, T0100030, T0100045, T0100020, T0103010, T0108010

-- The rows of the stock ledger (库存台帐): one row per movement of the
-- movement source QX_INVInnerInOut (put in as the session reads it, with its
-- access filter), keyed by its line (IDNo; the walk's rows take new GUIDs),
-- with the source's columns the ledger reads and shows (not the parties'
-- ids, units, class or properties), the names it shows (document kind,
-- warehouse, unit, and the party: the supplier, else the customer, else the
-- department), its inventory period and empty balance columns. The ledger
-- opens it with its item, site, warehouse and date range as the condition
-- and its posting order (InvStockAccountBatch.h StockAccountListText).
-- Under "reads" the stock tables behind the source, the periods and the
-- names.
SELECT CAST(TS.InOutID AS nvarchar(38)) AS IDNo, CAST(TS.InOutID AS nvarchar(20)) AS RowID,
       CAST(PR.PeriodID AS int) AS PeriodID, TS.InOutID, TS.ObjType, TS.DocEntry, TS.DocNum,
       TS.DocDate, TS.HappenTime, TS.CalID, TS.JrnlID, TS.PartID,
       TS.PartCode, TS.FTCode, TS.WHCode, TS.InPackQty, TS.InQty, TS.InPrice, TS.InTotal,
       TS.OutPackQty, TS.OutQty, TS.OutPrice, TS.OutTotal, CAST(TS.PartDesc AS nvarchar(200)) AS ItDesc,
       CAST(O.ObjName AS nvarchar(100)) AS ObjName, CAST(W.WHName AS nvarchar(100)) AS WHName,
       CAST(U.UMName AS nvarchar(30)) AS UMName,
       CAST(ISNULL(SU.SuppName, ISNULL(CU.CustName, D.DeptName)) AS nvarchar(200)) AS SourceName,
       CAST(NULL AS numeric(19, 6)) AS BalancePackQty, CAST(NULL AS numeric(19, 6)) AS BalanceQty,
       CAST(NULL AS numeric(19, 6)) AS BalanceTotal, CAST(NULL AS numeric(19, 6)) AS BalancePrice
FROM (#QX_INVInnerInOut#) AS TS
LEFT JOIN T0000050 O ON O.ObjType = TS.ObjType
LEFT JOIN T0100030 W ON W.FTCode = TS.FTCode AND W.WHCode = TS.WHCode
LEFT JOIN T0100045 U ON U.UMCode = TS.UMCode
LEFT JOIN T0103010 SU ON SU.SupplierID = TS.SupplierID
LEFT JOIN T0108010 CU ON CU.CustomerID = TS.CustomerID
LEFT JOIN T0100020 D ON D.DeptID = TS.DeptID
LEFT JOIN T0102000 PR ON TS.DocDate >= PR.PostingFrom AND TS.DocDate <= PR.PostingTo
