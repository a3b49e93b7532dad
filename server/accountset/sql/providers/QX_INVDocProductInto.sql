-- SysTag: QX
-- SqlTag: INVDocProductInto
-- rights: 3517 | guarded
-- bill: header
-- update: TableName=T0351700 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, NumCa, HandWrtten, DocType, DocStatus, StatusDesc, Printed, DocDate, Maker,
       MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, FTCode, WHCode,
       CustosID, DeptID, EmpID, SourceName, DocTotal, JrnlID, JrnlMemo, Remark, WHName, Custos
FROM (SELECT TA.DocEntry, TA.ObjType, TA.DocNum, TA.NumCa, TA.HandWrtten, TA.DocType, TA.DocStatus,
              TA.StatusDesc, TA.Printed, TA.DocDate, TA.Maker, TA.MakerID, TA.MakeDate, TA.Modifier,
              TA.ModifierID, TA.ModifiyDate, TA.Ratifier, TA.RatifierID, TA.ApproveDate, TA.FTCode, TA.WHCode,
              TA.CustosID, TA.DeptID, TA.EmpID, TA.SourceName, TA.DocTotal, TA.JrnlID, TA.JrnlMemo, TA.Remark,
              TA.StockTag,
              (SELECT MAX(W.WHName) FROM T0100030 W WHERE W.FTCode = TA.FTCode AND W.WHCode = TA.WHCode) AS WHName,
              (SELECT MAX(E.EmpName) FROM T0100025 E WHERE E.EmpID = TA.CustosID) AS Custos
       FROM T0351700 TA) TX
-- 产品入库单 headers: the entry form's header, its navigation list and the find
-- dialog. The warehouse's name WHName and the keeper's name Custos are read
-- only (the update writes T0351700's own columns); the derived table lets
-- conditions name every column unqualified. StockTag is left to the
-- approval's stock movement.
