-- SysTag: QX
-- SqlTag: INVDocCostShare
-- rights: 3506 | guarded
-- bill: header | refuses: cancel, restore, close
-- update: TableName=T0350600 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, NumCa, HandWrtten, DocType, UserDocID, DocStatus, StatusDesc, Printed, DocDate, Maker,
       MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, FTCode, WHCode,
       CustosID, DeptID, EmpID, SourceName, RefDocNum, DocTotal, JrnlID, JrnlMemo, Remark, WHName, Custos, DeptName, Principal
FROM (SELECT TA.DocEntry, TA.ObjType, TA.DocNum, TA.NumCa, TA.HandWrtten, TA.DocType, TA.UserDocID, TA.DocStatus,
              TA.StatusDesc, TA.Printed, TA.DocDate, TA.Maker, TA.MakerID, TA.MakeDate, TA.Modifier,
              TA.ModifierID, TA.ModifiyDate, TA.Ratifier, TA.RatifierID, TA.ApproveDate, TA.FTCode, TA.WHCode,
              TA.CustosID, TA.DeptID, TA.EmpID, TA.SourceName, TA.RefDocNum, TA.DocTotal, TA.JrnlID, TA.JrnlMemo, TA.Remark,
              TA.StockTag,
              (SELECT MAX(W.WHName) FROM T0100030 W WHERE W.FTCode = TA.FTCode AND W.WHCode = TA.WHCode) AS WHName,
              (SELECT MAX(E.EmpName) FROM T0100025 E WHERE E.EmpID = TA.CustosID) AS Custos,
              (SELECT MAX(D.DeptName) FROM T0100020 D WHERE D.DeptID = TA.DeptID) AS DeptName,
              (SELECT MAX(P.EmpName) FROM T0100025 P WHERE P.EmpID = TA.EmpID) AS Principal
       FROM T0350600 TA) TX
-- 存货费用分摊 headers: the entry form's header, its navigation list and the find
-- dialog. The warehouse's name WHName, the keeper's name Custos, the
-- department's name DeptName and the person in charge Principal are read
-- only (the update writes T0350600's own columns); the derived table lets
-- conditions name every column unqualified. StockTag is left to the
-- approval's stock movement.
