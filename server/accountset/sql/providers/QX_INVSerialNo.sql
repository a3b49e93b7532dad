-- SysTag: QX
-- SqlTag: INVSerialNo
-- rights: 3511, 3512, 3513, 3521, 3522, 3523, 3302, 3303, 3304, 3307, 3531 | guarded
-- update: TableName=T0101077 | UpdateMode=0 | KeyFieldList=PartID

SELECT PartID, SeriStr, SeriNo, SeriLength
FROM T0101077
-- Internal serial number counters by item. Updates carry every old value in
-- their WHERE clause: of two saves counting on from the same SeriNo, the
-- later fails its apply and rolls back (no internal number twice).
