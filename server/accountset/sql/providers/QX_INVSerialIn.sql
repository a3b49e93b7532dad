-- SysTag: QX
-- SqlTag: INVSerialIn
-- rights: 3511, 3512, 3513, 3521, 3522, 3523, 3302, 3303, 3304, 3307, 3531 | guarded
-- update: TableName=T0101076 | UpdateMode=0 | KeyFieldList=SeriRecID

SELECT S.SeriRecID, S.SeriDocID, S.PartCode, S.PartID, S.InnerNo, S.SeriNo, S.FTCode, S.WHCode, S.Price,
       S.RecState, S.OutTag, S.OutSeriDocID, S.MakeDate, S.LapseDate, S.MtenNo, S.GuarBegin, S.GuarEnd,
       S.Location, S.Remark, D.DocDate, D.Bearing, D.State AS DocState,
       (SELECT MAX(W.WHName) FROM T0100030 W WHERE W.FTCode = S.FTCode AND W.WHCode = S.WHCode) AS WHName
FROM T0101076 S LEFT JOIN T0101075 D ON D.SeriDocID = S.SeriDocID
-- Serial number records; DocDate, Bearing and DocState of the receipt's
-- serial document and the warehouse's name WHName are read only. Updates carry every old value in their WHERE
-- clause: of two saves issuing the same unit (OutTag 0 to 1), the later
-- fails its apply and rolls back.
