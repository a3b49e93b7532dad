-- SysTag: QX
-- SqlTag: InvCollectDetails
-- rights: 3495, read 3577 | guarded
-- update: TableName=T0101059 | UpdateMode=2 | UpdateFieldList=InPrice,InTotal,OutPrice,OutTotal,EnterID | KeyFieldList=InOutID

-- The stock receipt and issue lines (TInvCollectDetailsBForm, 3577 read)
-- and the price entry's list (TInvEnterPriceMForm, 3495): one row per
-- movement line of T0101059 with its record header (T0101058): the
-- document's date, number, state of carrying forward (PostTag) and costing
-- id (CalID), the item and its main class, warehouse, department, clerk,
-- supplier, customer (SourceName: the supplier, else the customer, else
-- the department), the voucher's word and number (DocSNum) and the maker
-- and approver. A delta writes only the prices, amounts and the entry
-- number of a line (found by InOutID alone); everything else the list
-- shows is read only. The columns are those of a derived table, so the
-- callers' conditions and the batch update name them without aliases.
SELECT RowID, InOutID, CalID, ObjType, ObjName, DocEntry, DocNum, DocDate, PostTag, FTCode, WHCode, WHName,
       PartID, PartCode, ItDesc, PartDesc, MCCode, MCName, MCLevelCode,
       DefProp0, DefProp1, DefProp2, DefProp3, DefProp4, DefProp5, DefProp6, DefProp7, DefProp8, DefProp9,
       UMCode, UMName, PackUM, PackUMName, InPackQty, InQty, InPrice, InTotal, OutPackQty, OutQty, OutPrice, OutTotal,
       EnterID, DeptCode, DeptName, EmpCode, EmpName, SuppCode, SuppName, CustCode, CustName, SourceName, DocSNum,
       Maker, MakeDate, Ratifier, ApproveDate, NullStr
FROM (SELECT L.InOutID AS RowID, L.InOutID, H.CalID, L.ObjType, T.ObjName, L.DocEntry, H.DocNum, H.DocDate,
             CAST(H.PostTag AS int) AS PostTag, L.FTCode, L.WHCode, W.WHName,
             L.PartID, L.PartCode, L.ItDesc, P.PartDesc, M.MCCode, M.MCName, M.LevelCode AS MCLevelCode,
             L.DefProp0, L.DefProp1, L.DefProp2, L.DefProp3, L.DefProp4, L.DefProp5, L.DefProp6, L.DefProp7,
             L.DefProp8, L.DefProp9, L.UMCode, U.UMName, L.PackUM, K.UMName AS PackUMName,
             L.InPackQty, L.InQty, L.InPrice, L.InTotal, L.OutPackQty, L.OutQty, L.OutPrice, L.OutTotal, L.EnterID,
             D.DeptCode, D.DeptName, E.EmpCode, E.EmpName, S.SuppCode, S.SuppName, C.CustCode, C.CustName,
             COALESCE(S.SuppName, C.CustName, D.DeptName) AS SourceName, V.DocSNum,
             H.Maker, H.MakeDate, H.Ratifier, H.ApproveDate, CAST(NULL AS nvarchar(1)) AS NullStr
{sql: modules/stockplus/sql/fragments/MovementJoins.sql}
      LEFT JOIN T0100045 K ON K.UMCode = L.PackUM
      LEFT JOIN T0100025 E ON E.EmpID = H.EmpID
      LEFT JOIN T0210100 V ON V.DocEntry = H.JrnlID
      ) Q
