-- SysTag: QX
-- SqlTag: INVDetailInOut
-- rights: 3496 | guarded

-- The cost carry-forward's movement lines: one row per line of T0101059
-- with its record header's fields (DocDate, DocNum, PostTag, PostID,
-- JrnlID, the parties), the document kind's name (ObjName), the item, the
-- header's product (DocPartID; DocUMCode its stock unit; the record keeps
-- no product quantity, so DocQty is null), the warehouse and the names of
-- the parties, department and employee. Callers add their conditions and
-- order on these names (and "TOP 1 … ORDER BY PostID Desc" for the last
-- run number).
SELECT InOutID, ObjType, ObjName, DocEntry, DocIt, DocNum, DocDate, DocType, PostTag, PostID, JrnlID, DebitAcctID,
       CreditAcctID, InTotal, OutTotal, InQty, OutQty, InPrice, OutPrice, UMCode, PartID, PartCode, ItDesc, DocPartID,
       DocPartCode, DocPartDesc, DocUMCode, DocQty, JrnlMemo, CustomerID, CustCode, CustName, SupplierID, SuppCode,
       SuppName, DeptID, DeptCode, DeptName, EmpID, EmpCode, EmpName, FTCode, WHCode, WHName, DefProp0, DefProp1,
       DefProp2, DefProp3, DefProp4, DefProp5, DefProp6, DefProp7, DefProp8, DefProp9
FROM (SELECT L.InOutID, L.ObjType, T.ObjName, L.DocEntry, L.DocIt, H.DocNum, H.DocDate, H.DocType, H.PostTag, H.PostID,
             H.JrnlID, L.DebitAcctID, L.CreditAcctID, L.InTotal, L.OutTotal, L.InQty, L.OutQty, L.InPrice, L.OutPrice,
             L.UMCode, L.PartID, L.PartCode, L.ItDesc, H.DocPartID, DP.PartCode AS DocPartCode,
             DP.PartDesc AS DocPartDesc, DP.UMCode AS DocUMCode, CAST(NULL AS numeric(19,6)) AS DocQty, H.JrnlMemo,
             H.CustomerID, C.CustCode, C.CustName, H.SupplierID, S.SuppCode, S.SuppName, H.DeptID, D.DeptCode,
             D.DeptName, H.EmpID, E.EmpCode, E.EmpName, L.FTCode, L.WHCode, W.WHName, L.DefProp0, L.DefProp1,
             L.DefProp2, L.DefProp3, L.DefProp4, L.DefProp5, L.DefProp6, L.DefProp7, L.DefProp8, L.DefProp9
      FROM T0101059 L
      JOIN T0101058 H ON H.ObjType = L.ObjType AND H.DocEntry = L.DocEntry
      LEFT JOIN T0000050 T ON T.ObjType = L.ObjType
      LEFT JOIN T0101010 DP ON DP.PartID = H.DocPartID
      LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
      LEFT JOIN T0100020 D ON D.DeptID = H.DeptID
      LEFT JOIN T0100025 E ON E.EmpID = H.EmpID
      LEFT JOIN T0103010 S ON S.SupplierID = H.SupplierID
      LEFT JOIN T0108010 C ON C.CustomerID = H.CustomerID
      ) Q
