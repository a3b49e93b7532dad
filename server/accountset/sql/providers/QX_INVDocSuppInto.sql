-- SysTag: QX
-- SqlTag: INVDocSuppInto
-- rights: 3512, read 3523, read 3302, read 3303 | guarded
-- bill: header | refuses: cancel, restore, close
-- update: TableName=T0351200 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, NumCa, HandWrtten, DocType, UserDocID, DocStatus, StatusDesc, Printed,
       DocDate, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID,
       ApproveDate, FTCode, WHCode, CustosID, DeptID, DeptCode, DeptName, EmpID, LinkManID, SupplierID,
       SuppCode, SourceName, PONum, UpdOpening, WHOpening, ReturnOpening, DlvStatus, DocTotal, PriceList,
       FreeTag, FactCostTag, JrnlID, JrnlMemo, Remark, DocSuppName, WHName, Custos
FROM (SELECT TA.DocEntry, TA.ObjType, TA.DocNum, TA.NumCa, TA.HandWrtten, TA.DocType, TA.UserDocID, TA.DocStatus,
              TA.StatusDesc, TA.Printed, TA.DocDate, TA.Maker, TA.MakerID, TA.MakeDate, TA.Modifier, TA.ModifierID,
              TA.ModifiyDate, TA.Ratifier, TA.RatifierID, TA.ApproveDate, TA.FTCode, TA.WHCode, TA.CustosID,
              TA.DeptID, TA.DeptCode, TA.DeptName, TA.EmpID, TA.LinkManID, TA.SupplierID, TA.SuppCode,
              TA.SourceName, TA.PONum, TA.UpdOpening, TA.WHOpening, TA.ReturnOpening, TA.DlvStatus, TA.DocTotal,
              TA.PriceList, TA.FreeTag, TA.FactCostTag, TA.JrnlID, TA.JrnlMemo, TA.Remark,
              TA.SourceName AS DocSuppName,
              (SELECT MAX(W.WHName) FROM T0100030 W WHERE W.FTCode = TA.FTCode AND W.WHCode = TA.WHCode) AS WHName,
              (SELECT MAX(E.EmpName) FROM T0100025 E WHERE E.EmpID = TA.CustosID) AS Custos
       FROM T0351200 TA) TX
-- 采购入仓单 headers: the entry form's header, its navigation list, the find
-- dialog and the source-document pickers of the documents that take from
-- the receipt (3523, 3302, 3303: read only), with the partner's name also as
-- DocSuppName. WHName and Custos are read only; the update writes the table's
-- own columns, every old value in its WHERE clause. StockTag is left to the
-- approval's stock movement. An approved receipt keeps its stock booked:
-- cancel, restore and close are refused.
