-- SysTag: QX
-- SqlTag: INVDocProductInto
-- rights: 3517 | guarded
-- bill: header | refuses: cancel, restore, close
-- update: TableName=T0351700 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, NumCa, HandWrtten, DocType, DocStatus, StatusDesc, Printed, DocDate, Maker,
       MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, FTCode, WHCode,
       CustosID, DeptID, EmpID, SourceName, DocTotal, JrnlID, JrnlMemo, Remark, DeptCode, DeptName, LinkManID,
       SupplierID, SuppCode, PONum, UserDocID, PriceList, FreeTag, FactCostTag, StandCost, DocPartID, PartCode,
       DocPartDesc, DocUMCode, UMName, MakeBQty, DocQty, DocAcctID, WHName, Custos
FROM (SELECT TA.DocEntry, TA.ObjType, TA.DocNum, TA.NumCa, TA.HandWrtten, TA.DocType, TA.DocStatus, TA.StatusDesc,
             TA.Printed, TA.DocDate, TA.Maker, TA.MakerID, TA.MakeDate, TA.Modifier, TA.ModifierID, TA.ModifiyDate,
             TA.Ratifier, TA.RatifierID, TA.ApproveDate, TA.FTCode, TA.WHCode, TA.CustosID, TA.DeptID, TA.EmpID,
             TA.SourceName, TA.DocTotal, TA.JrnlID, TA.JrnlMemo, TA.Remark, TA.DeptCode, TA.DeptName, TA.LinkManID,
             TA.SupplierID, TA.SuppCode, TA.PONum, TA.UserDocID, TA.PriceList, TA.FreeTag, TA.FactCostTag,
             TA.StandCost, TA.DocPartID, TA.PartCode, TA.DocPartDesc, TA.DocUMCode, TA.UMName, TA.MakeBQty,
             TA.DocQty, TA.DocAcctID, TA.StockTag,
             (SELECT MAX(W.WHName) FROM T0100030 W WHERE W.FTCode = TA.FTCode AND W.WHCode = TA.WHCode) AS WHName,
             (SELECT MAX(E.EmpName) FROM T0100025 E WHERE E.EmpID = TA.CustosID) AS Custos
      FROM T0351700 TA) TX
-- 产品入库单 headers: the entry form's header, its navigation list and the find
-- dialog, with the product being made (DocPartID, PartCode, DocPartDesc,
-- DocUMCode, UMName, MakeBQty, DocQty). The warehouse's name WHName and the
-- keeper's name Custos are read only (the update writes T0351700's own
-- columns); the derived table lets conditions name every column
-- unqualified. StockTag is left to the approval's stock movement. A
-- production bill is never cancelled, restored or closed: the state
-- refusals hold at every level.
