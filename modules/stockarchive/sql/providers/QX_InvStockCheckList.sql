-- SysTag: QX
-- SqlTag: InvStockCheckList
-- rights: 3561 | guarded

-- The count gains and losses list: one row per count line (T0350420) with
-- its header (T0350400), the warehouse's name, the item and its main class:
-- the book quantity (AccQty), the counted one (ActualQty) and the
-- difference (Qty, a gain above 0), with the difference's amount. Drafts are
-- never listed.
SELECT CAST(CAST(L.DocEntry AS nvarchar(12)) + '.' + CAST(L.DocIt AS nvarchar(12)) AS nvarchar(40)) AS RowID,
       H.DocStatus, H.DocEntry, H.ObjType, H.DocDate, H.DocNum, L.DocIt,
       COALESCE(L.FTCode, H.FTCode) AS FTCode, COALESCE(L.WHCode, H.WHCode) AS WHCode, W.WHName,
       L.PartID, P.PartCode, P.PartDesc, M.MCCode, M.MCName, M.LevelCode AS MCLevelCode, L.UMCode, L.UMName,
       CAST(L.AccQty AS numeric(19,6)) AS AccQty, CAST(L.ActualQty AS numeric(19,6)) AS ActualQty,
       CAST(L.Qty AS numeric(19,6)) AS Qty, CAST(L.Price AS numeric(19,6)) AS Price,
       CAST(L.ItTotal AS numeric(19,6)) AS ItTotal, H.Maker, H.Ratifier
FROM T0350420 L
JOIN T0350400 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0101010 P ON P.PartID = L.PartID
LEFT JOIN T0101001 M ON M.MCID = P.MCID
LEFT JOIN T0100030 W ON W.FTCode = COALESCE(L.FTCode, H.FTCode) AND W.WHCode = COALESCE(L.WHCode, H.WHCode)
WHERE H.DocStatus <> 'CG'
