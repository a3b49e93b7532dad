-- SysTag: QX
-- SqlTag: InitDocInto
-- rights: 3509 | guarded
-- bill: header | refuses: cancel, restore, close
-- update: TableName=T0350900 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, NumCa, HandWrtten, DocType, UserDocID, DocStatus, StatusDesc, Printed, DocDate, Maker,
       MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, FTCode, WHCode,
       CustosID, DeptID, DeptCode, DeptName, EmpID, LinkManID, SourceName, DocTotal, FreeTag, FactCostTag, PriceList, UpdInvntry, DocAcctID, JrnlID,
       JrnlMemo, Remark, WHName, Custos, DocTypeAcctID, DocTypeDesc
FROM (SELECT TA.DocEntry, TA.ObjType, TA.DocNum, TA.NumCa, TA.HandWrtten, TA.DocType, TA.UserDocID, TA.DocStatus,
              TA.StatusDesc, TA.Printed, TA.DocDate, TA.Maker, TA.MakerID, TA.MakeDate, TA.Modifier,
              TA.ModifierID, TA.ModifiyDate, TA.Ratifier, TA.RatifierID, TA.ApproveDate, TA.FTCode, TA.WHCode,
              TA.CustosID, TA.DeptID, TA.DeptCode, TA.DeptName, TA.EmpID, TA.LinkManID, TA.SourceName, TA.DocTotal, TA.FreeTag, TA.FactCostTag,
              TA.PriceList, TA.UpdInvntry, TA.DocAcctID, TA.JrnlID, TA.JrnlMemo, TA.Remark,
              (SELECT MAX(W.WHName) FROM T0100030 W WHERE W.FTCode = TA.FTCode AND W.WHCode = TA.WHCode) AS WHName,
              (SELECT MAX(E.EmpName) FROM T0100025 E WHERE E.EmpID = TA.CustosID) AS Custos,
              (SELECT MAX(D.DocTypeAcctID) FROM T0000051 D WHERE D.ObjType = TA.ObjType AND D.DocType = TA.DocType)
              AS DocTypeAcctID,
              (SELECT MAX(D.DocDesc) FROM T0000051 D WHERE D.ObjType = TA.ObjType AND D.DocType = TA.DocType) AS DocTypeDesc
       FROM T0350900 TA) TX
-- 存货期初入库 headers (3509): the entry form's header, its navigation list and the find
-- dialog. The warehouse's name WHName and the keeper's name Custos are read
-- only (the update writes T0350900's own columns); the derived table lets
-- conditions name every column unqualified. StockTag is left to the
-- approval's stock movement.
-- DocTypeAcctID and DocTypeDesc are the account and the name of the
-- bill's document type, which the posting books against.
