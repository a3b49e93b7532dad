-- SysTag: QX
-- SqlTag: INVSerialBook
-- rights: 3531 | guarded
-- update: TableName=T0101075 | UpdateMode=0 | KeyFieldList=SeriDocID

SELECT D.SeriDocID, D.ObjType, D.EntryID, D.DocNum, D.DocDate, D.TargetName, D.ItID, D.PartID, D.FTCode, D.WHCode,
       D.UMCode, D.SerialNum, D.Qty, D.OpenQty, D.DocCost, D.Price, D.Bearing, D.State, D.RefType, D.RefEntryID,
       D.RefItID, P.PartCode, P.PartDesc,
       (SELECT MAX(O.ObjName) FROM T0000050 O WHERE O.ObjType = D.ObjType) AS ObjName,
       (SELECT MAX(O.ObjCode) FROM T0000050 O WHERE O.ObjType = D.ObjType) AS ObjCode,
       (SELECT MAX(C.MCName) FROM T0101001 C WHERE C.MCID = P.MCID) AS MCName,
       (SELECT MAX(W.WHName) FROM T0100030 W WHERE W.FTCode = D.FTCode AND W.WHCode = D.WHCode) AS WHName,
       (SELECT MAX(F.FTName) FROM T0100015 F WHERE F.FTCode = D.FTCode) AS FTName,
       (SELECT MAX(U.UMName) FROM T0100045 U WHERE U.UMCode = D.UMCode) AS UMName
FROM T0101075 D LEFT JOIN T0101010 P ON P.PartID = D.PartID
-- The serial document records of every document, for the serial ledger's
-- record list (3531) and its dialogs: read with a right on 3531, changed
-- only with a level that allows editing. PartCode and the display names
-- (ObjName, ObjCode, PartDesc, MCName, WHName, FTName, UMName) are read
-- only. Updates carry every old value in their WHERE clause.
-- (QX_INVSerialDoc is the bills' own, by the row's object type.)
