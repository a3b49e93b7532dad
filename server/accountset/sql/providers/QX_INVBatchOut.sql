-- SysTag: QX
-- SqlTag: INVBatchOut
-- rights: 3511, 3512, 3513, 3521, 3522, 3523, 3302, 3303, 3304, 3307, 3541 | guarded
-- update: TableName=T0101072 | UpdateMode=0 | KeyFieldList=BatchOutDoc,BatchRecID

SELECT BatchRecID, BatchDocID, BatchOutDoc, OutQty
FROM T0101072
-- Batch allocation records (conditions on BatchOutDoc or BatchDocID).
