-- SysTag: QX
-- SqlTag: INVBatchBook
-- rights: 3541 | guarded
-- update: TableName=T0101070 | UpdateMode=0 | KeyFieldList=BatchDocID

SELECT D.BatchDocID, D.ObjType, D.EntryID, D.DocNum, D.DocDate, D.TargetName, D.ItID, D.PartID, P.PartCode,
       D.FTCode, D.WHCode, D.UMCode, D.Qty, D.OpenQty, D.BatchCost, D.Price, D.Bearing, D.State, D.RefType,
       D.RefEntryID, D.RefItID, D.BatchNo, D.BatchBegin, D.BatchEnd, D.BatchDays, P.ValidDays, P.PartDesc,
       (SELECT MAX(O.ObjName) FROM T0000050 O WHERE O.ObjType = D.ObjType) AS ObjName,
       (SELECT MAX(O.ObjCode) FROM T0000050 O WHERE O.ObjType = D.ObjType) AS ObjCode,
       (SELECT MAX(C.MCName) FROM T0101001 C WHERE C.MCID = P.MCID) AS MCName,
       (SELECT MAX(W.WHName) FROM T0100030 W WHERE W.FTCode = D.FTCode AND W.WHCode = D.WHCode) AS WHName,
       (SELECT MAX(F.FTName) FROM T0100015 F WHERE F.FTCode = D.FTCode) AS FTName,
       (SELECT MAX(U.UMName) FROM T0100045 U WHERE U.UMCode = D.UMCode) AS UMName
FROM T0101070 D LEFT JOIN T0101010 P ON P.PartID = D.PartID
-- The batch document records of every document, for the batch ledger's
-- record list (3541) and its dialogs, which complete and correct them: a
-- group reads them with a right on 3541 and changes them only with a level
-- that allows editing. PartCode, ValidDays (the item's shelf days) and the
-- display names (ObjName, ObjCode, PartDesc, MCName, WHName, FTName,
-- UMName) are read only. Updates carry every old value in their WHERE
-- clause. (QX_INVBatchDoc is the bills' own, by the row's object type.)
