-- SysTag: QX
-- SqlTag: INVBatchDoc
-- rights: column:ObjType | guarded
-- update: TableName=T0101070 | UpdateMode=0 | KeyFieldList=BatchDocID

SELECT D.BatchDocID, D.ObjType, D.EntryID, D.DocNum, D.DocDate, D.TargetName, D.ItID, D.PartID, P.PartCode,
       D.FTCode, D.WHCode, D.UMCode, D.Qty, D.OpenQty, D.BatchCost, D.Price, D.Bearing, D.State, D.RefType,
       D.RefEntryID, D.RefItID, D.BatchNo, D.BatchBegin, D.BatchEnd, D.BatchDays
FROM T0101070 D LEFT JOIN T0101010 P ON P.PartID = D.PartID
-- Batch document records of a bill (conditions on ObjType and EntryID, or
-- BatchDocID). PartCode is the item's code, read only. Updates carry every
-- old value in their WHERE clause.
