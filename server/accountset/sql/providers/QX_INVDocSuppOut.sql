-- SysTag: QX
-- SqlTag: INVDocSuppOut
-- rights: 3523, read 3304, read 3307 | guarded
-- bill: header | refuses: cancel, restore, close
-- update: TableName=T0352300 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, NumCa, HandWrtten, DocType, UserDocID, DocStatus, StatusDesc, Printed, DocDate,
       Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, FTCode,
       WHCode, CustosID, DeptID, DeptCode, DeptName, EmpID, LinkManID, SupplierID, SuppCode, SourceName, PONum, UpdOpening, DocTotal, PriceList, FreeTag,
       FactCostTag, JrnlID, JrnlMemo, Remark, WHName, Custos
FROM (SELECT TA.DocEntry, TA.ObjType, TA.DocNum, TA.NumCa, TA.HandWrtten, TA.DocType, TA.UserDocID, TA.DocStatus,
              TA.StatusDesc, TA.Printed, TA.DocDate, TA.Maker, TA.MakerID, TA.MakeDate, TA.Modifier, TA.ModifierID,
              TA.ModifiyDate, TA.Ratifier, TA.RatifierID, TA.ApproveDate, TA.FTCode, TA.WHCode, TA.CustosID, TA.DeptID,
              TA.DeptCode, TA.DeptName, TA.EmpID, TA.LinkManID, TA.SupplierID, TA.SuppCode, TA.SourceName, TA.PONum, TA.UpdOpening, TA.DocTotal, TA.PriceList, TA.FreeTag,
              TA.FactCostTag, TA.JrnlID, TA.JrnlMemo, TA.Remark,
              (SELECT MAX(W.WHName) FROM T0100030 W WHERE W.FTCode = TA.FTCode AND W.WHCode = TA.WHCode) AS WHName,
              (SELECT MAX(E.EmpName) FROM T0100025 E WHERE E.EmpID = TA.CustosID) AS Custos
       FROM T0352300 TA) TX
-- Stock issue to supplier headers: the entry form's header, its navigation
-- list and the find dialog, as the other stock issue's (WHName and Custos
-- read only, where-all updates of the table's own columns). StockTag is left
-- out: only the approval's stock movement and write-back set it.
