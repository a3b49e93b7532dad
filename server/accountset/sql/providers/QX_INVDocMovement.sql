-- SysTag: QX
-- SqlTag: INVDocMovement
-- rights: 3503 | guarded
-- bill: header | refuses: cancel, restore, close
-- update: TableName=T0350300 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, NumCa, HandWrtten, DocType, UserDocID, DocStatus, StatusDesc, Printed, DocDate, Maker,
       MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, FTCode, WHCode,
       CustosID, DeptID, EmpID, SourceName, DocTotal, PriceList, UpdInvntry, UpdOpening, ImmStocks, ToFTCode, ToWHCode, MFtTag, JrnlID, JrnlMemo, Remark,
       WHName, Custos, ToWHName, DeptName
FROM (SELECT TA.DocEntry, TA.ObjType, TA.DocNum, TA.NumCa, TA.HandWrtten, TA.DocType, TA.UserDocID, TA.DocStatus,
              TA.StatusDesc, TA.Printed, TA.DocDate, TA.Maker, TA.MakerID, TA.MakeDate, TA.Modifier,
              TA.ModifierID, TA.ModifiyDate, TA.Ratifier, TA.RatifierID, TA.ApproveDate, TA.FTCode, TA.WHCode,
              TA.CustosID, TA.DeptID, TA.EmpID, TA.SourceName, TA.DocTotal, TA.PriceList, TA.UpdInvntry, TA.UpdOpening, TA.ImmStocks, TA.ToFTCode, TA.ToWHCode,
              TA.MFtTag, TA.JrnlID, TA.JrnlMemo, TA.Remark,
              (SELECT MAX(W.WHName) FROM T0100030 W WHERE W.FTCode = TA.FTCode AND W.WHCode = TA.WHCode) AS WHName,
              (SELECT MAX(E.EmpName) FROM T0100025 E WHERE E.EmpID = TA.CustosID) AS Custos,
              (SELECT MAX(D.DeptName) FROM T0100020 D WHERE D.DeptID = TA.DeptID) AS DeptName,
              (SELECT MAX(W.WHName) FROM T0100030 W WHERE W.FTCode = TA.ToFTCode AND W.WHCode = TA.ToWHCode) AS ToWHName
       FROM T0350300 TA) TX
-- 存货调拨单 headers: the entry form's header, its navigation list and the find
-- dialog. The warehouse's name WHName, the keeper's name Custos and the
-- department's name DeptName are read
-- only (the update writes T0350300's own columns); the derived table lets
-- conditions name every column unqualified. StockTag is left to the
-- approval's stock movement.
