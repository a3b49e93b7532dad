-- SysTag: QX
-- SqlTag: INVDocOut
-- rights: 3521 | guarded
-- bill: header fixed-state
-- update: TableName=T0352100 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, NumCa, HandWrtten, DocType, UserDocID, DocStatus, StatusDesc, Printed, DocDate,
       Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, FTCode,
       WHCode, CustosID, DeptID, DeptCode, DeptName, EmpID, LinkManID, SourceName, DocTotal, PriceList, FreeTag,
       FactCostTag, JrnlID, JrnlMemo, Remark, DocAcctID, WHName, Custos, DocTypeAcctID, DocTypeDesc
FROM (SELECT TA.DocEntry, TA.ObjType, TA.DocNum, TA.NumCa, TA.HandWrtten, TA.DocType, TA.UserDocID, TA.DocStatus,
              TA.StatusDesc, TA.Printed, TA.DocDate, TA.Maker, TA.MakerID, TA.MakeDate, TA.Modifier, TA.ModifierID,
              TA.ModifiyDate, TA.Ratifier, TA.RatifierID, TA.ApproveDate, TA.FTCode, TA.WHCode, TA.CustosID, TA.DeptID,
              TA.DeptCode, TA.DeptName, TA.EmpID, TA.LinkManID, TA.SourceName, TA.DocTotal, TA.PriceList, TA.FreeTag,
              TA.FactCostTag, TA.JrnlID, TA.JrnlMemo, TA.Remark, TA.DocAcctID,
              (SELECT MAX(W.WHName) FROM T0100030 W WHERE W.FTCode = TA.FTCode AND W.WHCode = TA.WHCode) AS WHName,
              (SELECT MAX(E.EmpName) FROM T0100025 E WHERE E.EmpID = TA.CustosID) AS Custos,
              (SELECT MAX(D.DocTypeAcctID) FROM T0000051 D WHERE D.ObjType = TA.ObjType AND D.DocType = TA.DocType)
              AS DocTypeAcctID,
              (SELECT MAX(D.DocDesc) FROM T0000051 D WHERE D.ObjType = TA.ObjType AND D.DocType = TA.DocType) AS DocTypeDesc
       FROM T0352100 TA) TX
-- Other stock issue headers: the entry form's header, its navigation list
-- and the find dialog. WHName and the keeper's name Custos are read only
-- (the update writes T0352100's own columns); the derived table lets
-- conditions name every column unqualified. Updates carry every old value
-- in their WHERE clause, so of two sessions writing one bill the later
-- fails its apply. StockTag is left out: only the approval's stock movement
-- writes it, so no client delta can set a bill to move its stock twice.
-- DocTypeAcctID and DocTypeDesc are the account and the name of the
-- bill's document type, which the posting books against (read only).
