-- SysTag: QX
-- SqlTag: INVBatchSelect
-- rights: 3511, 3512, 3513, 3521, 3522, 3523, 3302, 3303, 3541 | guarded

SELECT BatchRecID, BatchDocID, PartCode, Qty, OpenQty, UMCode, FTCode, WHCode, Price, RecState, BatchNo, MakeDate,
       LapseDate, BatchDays, MtenNo, InnerNo, Location, Remark, PartID, Bearing, DocState, DocNum, DocDate, ObjName,
       TargetName, BatchOutDoc, OutQty, SelectQty
FROM (SELECT I.BatchRecID, I.BatchDocID, I.PartCode, I.Qty, I.OpenQty, I.UMCode, I.FTCode, I.WHCode, I.Price,
              I.RecState, I.BatchNo, I.MakeDate, I.LapseDate, I.BatchDays, I.MtenNo, I.InnerNo, I.Location, I.Remark,
              D.PartID, D.Bearing, D.State AS DocState, D.DocNum, D.DocDate,
              (SELECT MAX(O.ObjName) FROM T0000050 O WHERE O.ObjType = D.ObjType) AS ObjName, D.TargetName,
              CAST(NULL AS int) AS BatchOutDoc, CAST(0 AS numeric(19,6)) AS OutQty,
              CAST(0 AS numeric(19,6)) AS SelectQty
       FROM T0101071 I INNER JOIN T0101070 D ON D.BatchDocID = I.BatchDocID
       UNION ALL
       SELECT I.BatchRecID, I.BatchDocID, I.PartCode, I.Qty, I.OpenQty, I.UMCode, I.FTCode, I.WHCode, I.Price,
              I.RecState, I.BatchNo, I.MakeDate, I.LapseDate, I.BatchDays, I.MtenNo, I.InnerNo, I.Location, I.Remark,
              D.PartID, D.Bearing, D.State, D.DocNum, D.DocDate,
              (SELECT MAX(O.ObjName) FROM T0000050 O WHERE O.ObjType = D.ObjType), D.TargetName,
              A.BatchOutDoc, A.OutQty, CAST(0 AS numeric(19,6))
       FROM T0101072 A INNER JOIN T0101071 I ON I.BatchRecID = A.BatchRecID
       INNER JOIN T0101070 D ON D.BatchDocID = I.BatchDocID) TX
-- The batch candidates of an issue (read only): every received batch once
-- with no allocation (BatchOutDoc null, OutQty 0), and once more for each
-- allocation drawn from it (BatchOutDoc the issuing batch document, OutQty
-- its quantity), so that an issue's condition — its own allocations, or the
-- batches of its plant, warehouse and item with OpenQty > 0, Bearing 'A',
-- DocState <> 'CG' and BatchOutDoc null — also offers a batch another issue
-- drew part of. SelectQty is the dialog's own choice, 0 as read. The
-- plant and warehouse conditions use IX_T0101071_Fifo.
