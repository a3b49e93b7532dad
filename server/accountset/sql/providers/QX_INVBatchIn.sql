-- SysTag: QX
-- SqlTag: INVBatchIn
-- rights: 3511, 3512, 3513, 3521, 3522, 3523, 3302, 3303, 3304, 3307, 3541 | guarded
-- update: TableName=T0101071 | UpdateMode=0 | KeyFieldList=BatchRecID

SELECT I.BatchRecID, I.BatchDocID, I.PartCode, I.Qty, I.OpenQty, I.UMCode, I.FTCode, I.WHCode, I.Price,
       I.RecState, I.BatchNo, I.MakeDate, I.LapseDate, I.BatchDays, I.MtenNo, I.InnerNo, I.Location, I.Remark, D.PartID, D.Bearing, D.State AS DocState
FROM T0101071 I LEFT JOIN T0101070 D ON D.BatchDocID = I.BatchDocID
-- Batch stock-in records. PartID, Bearing and DocState (the state of the
-- bill that brought the batch in) come from the receipt's document record
-- and are read only, for the first-in-first-out selection. Updates carry
-- every old value in their WHERE clause: of two saves that read the same
-- OpenQty and take from it, the later fails its apply and rolls back.
