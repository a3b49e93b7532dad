-- SysTag: QX
-- SqlTag: INVBatchRec
-- rights: 3543 | guarded

SELECT RowID, PartID, PartCode, BatchNo, FTCode, WHCode, WHName, ObjType, EntryID, ObjName, DocNum, DocDate, ItID,
       TargetName, Bearing, State, IntoQty, OutQty, UMCode, InnerNo
FROM (SELECT I.BatchRecID * 2 AS RowID, D.PartID, I.PartCode, I.BatchNo, I.FTCode, I.WHCode,
              (SELECT MAX(W.WHName) FROM T0100030 W WHERE W.FTCode = I.FTCode AND W.WHCode = I.WHCode) AS WHName,
              D.ObjType, D.EntryID, (SELECT MAX(O.ObjName) FROM T0000050 O WHERE O.ObjType = D.ObjType) AS ObjName,
              D.DocNum, D.DocDate, D.ItID, D.TargetName, D.Bearing, D.State, I.Qty AS IntoQty,
              CAST(0 AS numeric(19,6)) AS OutQty, I.UMCode, I.InnerNo
       FROM T0101071 I INNER JOIN T0101070 D ON D.BatchDocID = I.BatchDocID
       UNION ALL
       SELECT A.AllocID * 2 + 1, D.PartID, I.PartCode, I.BatchNo, I.FTCode, I.WHCode,
              (SELECT MAX(W.WHName) FROM T0100030 W WHERE W.FTCode = I.FTCode AND W.WHCode = I.WHCode),
              D.ObjType, D.EntryID, (SELECT MAX(O.ObjName) FROM T0000050 O WHERE O.ObjType = D.ObjType),
              D.DocNum, D.DocDate, D.ItID, D.TargetName, D.Bearing, D.State, CAST(0 AS numeric(19,6)), A.OutQty,
              I.UMCode, I.InnerNo
       FROM T0101072 A INNER JOIN T0101071 I ON I.BatchRecID = A.BatchRecID
       INNER JOIN T0101070 D ON D.BatchDocID = A.BatchOutDoc) TX
-- The movements of batches (read only), computed from the records: each
-- stock-in record as what its document brought in (IntoQty), each
-- allocation as what the issuing document took (OutQty), with that
-- document's type, number, date, line, partner, direction and state.
