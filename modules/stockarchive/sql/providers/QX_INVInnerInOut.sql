-- SysTag: QX
-- SqlTag: INVInnerInOut
-- rights: 3574, 3578, 3555 | guarded

-- The movement source of the receipt and issue summaries and the stock
-- ledger (read as a derived table through (#QX_INVInnerInOut#)): one row per
-- movement line of T0101059 with its record header's date, number, state,
-- costing id (CalID), voucher and parties, the receipt and issue columns, the
-- item with its units and main class (MCID, code, name, level code), and the
-- line's ten property values. HappenTime is the header's date, the ledger's
-- posting order being HappenTime, CalID, InOutID. It joins only what the
-- summaries group by, so their one pass over a million lines reads three
-- tables; the ledger names its few rows (document kind, warehouse, unit,
-- party) itself. Computed columns are typed by CAST, so a session table made
-- from this source by SELECT ... INTO has the same types on both backends.
SELECT L.InOutID, L.ObjType, L.DocEntry, L.DocIt, H.DocNum, H.DocStatus, H.DocDate, H.DocDate AS HappenTime,
       H.CalID, H.JrnlID, H.PostTag, H.SupplierID, H.CustomerID, H.DeptID,
       L.PartID, P.PartCode, P.PartDesc, P.UMCode AS PartUM, P.CuxUM AS PartCuxUM, P.DynamicUM,
       P.MCID, M.MCCode, M.MCName, M.LevelCode AS MCLevelCode,
       L.FTCode, L.WHCode, L.UMCode, L.PackUM,
       CAST(L.InPackQty AS numeric(19,6)) AS InPackQty, CAST(L.InQty AS numeric(19,6)) AS InQty,
       CAST(L.InPrice AS numeric(19,6)) AS InPrice, CAST(L.InTotal AS numeric(19,6)) AS InTotal,
       CAST(L.OutPackQty AS numeric(19,6)) AS OutPackQty, CAST(L.OutQty AS numeric(19,6)) AS OutQty,
       CAST(L.OutPrice AS numeric(19,6)) AS OutPrice, CAST(L.OutTotal AS numeric(19,6)) AS OutTotal,
       L.BatchNo, L.DefProp0, L.DefProp1, L.DefProp2, L.DefProp3, L.DefProp4, L.DefProp5, L.DefProp6, L.DefProp7,
       L.DefProp8, L.DefProp9
FROM T0101059 L
JOIN T0101058 H ON H.ObjType = L.ObjType AND H.DocEntry = L.DocEntry
LEFT JOIN T0101010 P ON P.PartID = L.PartID
LEFT JOIN T0101001 M ON M.MCID = P.MCID
