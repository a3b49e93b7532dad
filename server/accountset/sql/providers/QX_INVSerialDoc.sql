-- SysTag: QX
-- SqlTag: INVSerialDoc
-- rights: column:ObjType | guarded
-- update: TableName=T0101075 | UpdateMode=0 | KeyFieldList=SeriDocID

SELECT SeriDocID, ObjType, EntryID, DocNum, DocDate, TargetName, ItID, PartID, FTCode, WHCode, UMCode, SerialNum,
       Qty, OpenQty, DocCost, Price, Bearing, State, RefType, RefEntryID, RefItID
FROM T0101075
-- Serial document records of a bill (conditions on ObjType and EntryID).
-- Updates carry every old value in their WHERE clause.
