-- SysTag: QX
-- SqlTag: INVSerialIn
-- rights: 3521, 3522, 3523, 3302, 3303, 3304, 3307 | guarded
-- update: TableName=T0101076 | UpdateMode=0 | KeyFieldList=SeriRecID

SELECT SeriRecID, SeriDocID, PartCode, PartID, InnerNo, SeriNo, FTCode, WHCode, Price, RecState, OutTag,
       OutSeriDocID
FROM T0101076
-- Serial number records. Updates carry every old value in their WHERE
-- clause: of two saves issuing the same unit (OutTag 0 to 1), the later
-- fails its apply and rolls back.
