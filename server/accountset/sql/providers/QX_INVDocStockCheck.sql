-- SysTag: QX
-- SqlTag: INVDocStockCheck
-- rights: 3504 | guarded
-- bill: header | refuses: cancel, restore, close
-- update: TableName=T0350400 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, NumCa, HandWrtten, DocType, UserDocID, DocStatus, StatusDesc, Printed, DocDate, Maker,
       MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, FTCode, WHCode,
       CustosID, DeptID, EmpID, SourceName, DocTotal, RefDocNum, PriceList, JrnlID, JrnlMemo, Remark, WHName, Custos, DeptName
FROM (SELECT TA.DocEntry, TA.ObjType, TA.DocNum, TA.NumCa, TA.HandWrtten, TA.DocType, TA.UserDocID, TA.DocStatus,
              TA.StatusDesc, TA.Printed, TA.DocDate, TA.Maker, TA.MakerID, TA.MakeDate, TA.Modifier,
              TA.ModifierID, TA.ModifiyDate, TA.Ratifier, TA.RatifierID, TA.ApproveDate, TA.FTCode, TA.WHCode,
              TA.CustosID, TA.DeptID, TA.EmpID, TA.SourceName, TA.DocTotal, TA.RefDocNum, TA.PriceList, TA.JrnlID, TA.JrnlMemo, TA.Remark,
              TA.StockTag,
              (SELECT MAX(W.WHName) FROM T0100030 W WHERE W.FTCode = TA.FTCode AND W.WHCode = TA.WHCode) AS WHName,
              (SELECT MAX(E.EmpName) FROM T0100025 E WHERE E.EmpID = TA.CustosID) AS Custos,
              (SELECT MAX(D.DeptName) FROM T0100020 D WHERE D.DeptID = TA.DeptID) AS DeptName
       FROM T0350400 TA) TX
-- 库存盘点单 headers: the entry form's header, its navigation list and the find
-- dialog. The warehouse's name WHName, the keeper's name Custos and the
-- department's name DeptName are read
-- only (the update writes T0350400's own columns); the derived table lets
-- conditions name every column unqualified. StockTag is left to the
-- approval's stock movement.
