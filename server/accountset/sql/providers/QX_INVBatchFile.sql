-- SysTag: QX
-- SqlTag: INVBatchFile
-- rights: 3543 | guarded

SELECT G.RowID, G.PartID, G.PartCode, G.PartDesc, G.MCName, G.BatchNo, G.FTCode, G.WHCode, G.WHName, G.OpenQty,
       G.UMCode, R.MakeDate, R.LapseDate
FROM (SELECT MIN(I.BatchRecID) AS RowID, D.PartID, MAX(P.PartCode) AS PartCode, MAX(P.PartDesc) AS PartDesc,
              MAX(C.MCName) AS MCName, I.BatchNo, I.FTCode, I.WHCode, MAX(W.WHName) AS WHName,
              SUM(I.OpenQty) AS OpenQty, MAX(I.UMCode) AS UMCode
       FROM T0101071 I INNER JOIN T0101070 D ON D.BatchDocID = I.BatchDocID
       LEFT JOIN T0101010 P ON P.PartID = D.PartID
       LEFT JOIN T0101001 C ON C.MCID = P.MCID
       LEFT JOIN T0100030 W ON W.FTCode = I.FTCode AND W.WHCode = I.WHCode
       WHERE D.Bearing = 'A'
       GROUP BY D.PartID, I.BatchNo, I.FTCode, I.WHCode) G
INNER JOIN T0101071 R ON R.BatchRecID = G.RowID
-- The batch file (read only): one row per batch number of an item in a
-- warehouse, computed from the stock-in records of receipts: OpenQty the
-- stock still open, RowID the smallest stock-in record's id, whose
-- production and expiry dates (MakeDate / LapseDate) the row shows.
