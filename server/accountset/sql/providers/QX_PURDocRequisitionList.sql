-- SysTag: QX
-- SqlTag: PURDocRequisitionList
-- rights: 3371, read 3301, read 3305, read 3333 | guarded
-- update: TableName=T0330820 | UpdateMode=0 | UpdateFieldList=RowID,SupplierID,PurPrice,PurItTotal,PurDate,POCode,BuyerID | KeyFieldList=RowID

SELECT RowID, DocEntry, DocNum, DocDate, DocStatus, DocIt, ItNum, ItStatus, PartID, PartCode, ItDesc, MCCode, MCName,
       FTCode, WHCode, UMCode, UMName, Qty, OpenQty, DemQty, DemDate, PurDate, Price, PurPrice, PurItTotal, SupplierID,
       SuppCode, SuppName, POCode, POName, BuyerID, Buyer, UseDesc, Project, FreeTxt, FixSupp, LastPurPric, FTUM, FTCurr,
       FTAllocated, FTInOrder, FTPlanQty, FTUsable, FTMaxTotal, FTMinTotal, FTFixLead, FTVarLead, MftrID, DefProp0,
       DefProp1, DefProp2, DefProp3, DefProp4, DefProp5, DefProp6, DefProp7, DefProp8, DefProp9,
       DataType, ObjType, DeptCode, DeptName, BuyerCode, DocYear, DocMonth
FROM (SELECT L.RowID, L.DocEntry, H.DocNum, H.DocDate, H.DocStatus, L.DocIt, L.ItNum,
             CAST(COALESCE(L.ItStatus, '') AS nvarchar(1)) AS ItStatus, L.PartID, L.PartCode, L.ItDesc, L.MCCode,
             L.MCName, L.FTCode, L.WHCode, L.UMCode, L.UMName, L.Qty, L.OpenQty, L.DemQty, L.DemDate, L.PurDate,
             L.Price, L.PurPrice, L.PurItTotal, L.SupplierID,
             CAST(COALESCE(S.SuppCode, L.SuppCode) AS nvarchar(30)) AS SuppCode,
             CAST(COALESCE(S.SuppName, L.SuppName) AS nvarchar(128)) AS SuppName, L.POCode,
             CAST((SELECT P.POName FROM T0103020 P WHERE P.POCode = L.POCode) AS nvarchar(50)) AS POName, L.BuyerID,
             CAST((SELECT E.EmpName FROM T0100025 E WHERE E.EmpID = L.BuyerID) AS nvarchar(50)) AS Buyer, L.UseDesc,
             L.Project, L.FreeTxt, L.FixSupp, L.LastPurPric, L.FTUM, L.FTCurr, L.FTAllocated, L.FTInOrder, L.FTPlanQty,
             L.FTUsable, L.FTMaxTotal, L.FTMinTotal, L.FTFixLead, L.FTVarLead, L.MftrID, L.DefProp0, L.DefProp1,
             L.DefProp2, L.DefProp3, L.DefProp4, L.DefProp5, L.DefProp6, L.DefProp7, L.DefProp8, L.DefProp9,
             CAST(0 AS int) AS DataType, CAST(H.ObjType AS int) AS ObjType, CAST(D.DeptCode AS nvarchar(20)) AS DeptCode,
             CAST(D.DeptName AS nvarchar(50)) AS DeptName,
             CAST((SELECT E.EmpCode FROM T0100025 E WHERE E.EmpID = L.BuyerID) AS nvarchar(20)) AS BuyerCode,
             CAST(YEAR(H.DocDate) AS int) AS DocYear, CAST(MONTH(H.DocDate) AS int) AS DocMonth
      FROM T0330820 L
      INNER JOIN T0330800 H ON H.DocEntry = L.DocEntry
      LEFT JOIN T0103010 S ON S.SupplierID = L.SupplierID
      LEFT JOIN T0100020 D ON D.DeptID = H.DeptID) Q
-- 采购申请 lines with their requisition's number, date and state: the
-- purchase order's requisition picker (read under 3301: what is left to
-- order, OpenQty in the line unit) and the sourcing browse and its
-- confirmation dialog (3371). SuppCode and SuppName are the supplier's of
-- the line's SupplierID (the suggested one until a buyer confirms
-- another), Buyer the buyer's name, POName the purchase office's. A
-- derived table, so conditions name every column unqualified.
-- A delta writes only the sourcing a buyer confirms (SupplierID, PurPrice,
-- PurItTotal, PurDate, POCode, BuyerID) and finds its line by RowID and the
-- old values of those fields, so of two buyers confirming one line the
-- later fails; the server refuses a row changing any other field, and a
-- line not of an approved requisition or no longer open ("N"/"Y").
-- The open-requisition list (待采购货品申请, 3333) groups the lines by
-- the last columns: DataType 0 (a provider row), the requisition's
-- ObjType (3308, what a double click opens), the requisitioning
-- department (DeptCode, DeptName of the header's DeptID), the buyer's
-- code, and the document's year and month as numbers.
