-- SysTag: QX
-- SqlTag: INVDetailsList
-- rights: 3590 | guarded

-- The stock movement journal (TInvDetailsBForm): one row per movement line
-- of T0101059 (DataType 0) with its record header, the item and its main
-- class, the warehouse, the unit, the document kind and the party
-- (SourceName: the supplier, else the customer, else the department).
-- HappenTime and HappenDate are the document's date; Bearing "-" on an
-- issue (a line with an issue quantity), "+" on a receipt; Qty, Price and
-- ItTotal the quantity, price and amount of its side; RefEntry (and DocEntry) the source
-- document. DocInvCurr is the warehouse quantity after the movement: the
-- item's receipts less issues in that warehouse up to and including this
-- line in the journal's order (HappenTime, then CalID, then the line),
-- computed inside the derived table, so the callers' conditions and row
-- limit never change it.
SELECT RowID, DataType, ObjCode, ObjType, ObjName, PartID, PartCode, ItDesc, Qty, Price, ItTotal, UMCode, UMName,
       DocInvCurr, HappenTime, HappenDate, SourceName, DocNum, FTCode, WHCode, WHName, Bearing, InQty, OutQty,
       RefEntry, DocEntry, SerialNum, MCCode, MCName, MCLevelCode, CalID, InOutID
FROM (SELECT CAST(L.InOutID AS nvarchar(20)) AS RowID, CAST(0 AS int) AS DataType, T.ObjCode, L.ObjType, T.ObjName,
             L.PartID, L.PartCode, L.ItDesc,
             CAST(CASE WHEN ISNULL(L.OutQty, 0) <> 0 THEN L.OutQty ELSE L.InQty END AS numeric(19,6)) AS Qty,
             CAST(CASE WHEN ISNULL(L.OutQty, 0) <> 0 THEN L.OutPrice ELSE L.InPrice END AS numeric(19,6)) AS Price,
             CAST(CASE WHEN ISNULL(L.OutQty, 0) <> 0 THEN L.OutTotal ELSE L.InTotal END AS numeric(19,6)) AS ItTotal,
             L.UMCode, U.UMName,
             CAST(SUM(ISNULL(L.InQty, 0) - ISNULL(L.OutQty, 0))
                  OVER (PARTITION BY L.PartID, L.FTCode, L.WHCode ORDER BY H.DocDate, H.CalID, L.InOutID)
                  AS numeric(19,6)) AS DocInvCurr,
             H.DocDate AS HappenTime, H.DocDate AS HappenDate,
             COALESCE(S.SuppName, C.CustName, D.DeptName) AS SourceName, H.DocNum, L.FTCode, L.WHCode, W.WHName,
             CAST(CASE WHEN ISNULL(L.OutQty, 0) <> 0 THEN '-' ELSE '+' END AS nvarchar(1)) AS Bearing,
             L.InQty, L.OutQty, L.DocEntry AS RefEntry, L.DocEntry, L.BatchNo AS SerialNum,
             M.MCCode, M.MCName, M.LevelCode AS MCLevelCode, H.CalID, L.InOutID
{sql: modules/stockplus/sql/fragments/MovementJoins.sql}
      ) Q
