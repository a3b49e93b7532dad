-- SysTag: QX
-- SqlTag: InvMovementList
-- rights: 3562, 3563 | guarded

-- The transfer lists: one row per transfer line (T0350320) with its header
-- (T0350300), the source and destination warehouses' names, the item and
-- its main class. Drafts ("CG") are never listed; the lists filter the
-- site, the warehouses and the dates.
-- The site list keeps lines whose destination site differs from the
-- header's; the warehouse list those within one site.
SELECT CAST(CAST(L.DocEntry AS nvarchar(12)) + '.' + CAST(L.DocIt AS nvarchar(12)) AS nvarchar(40)) AS RowID,
       H.DocStatus, H.DocEntry, H.ObjType, H.DocDate, H.DocNum, L.DocIt,
       COALESCE(L.FTCode, H.FTCode) AS FTCode, COALESCE(L.ToFTCode, H.ToFTCode) AS ToFTCode,
       COALESCE(L.WHCode, H.WHCode) AS WHCode, W.WHName,
       COALESCE(L.ToWHCode, H.ToWHCode) AS ToWHCode, TW.WHName AS ToWHName,
       L.PartID, P.PartCode, P.PartDesc, M.MCCode, M.MCName, M.LevelCode AS MCLevelCode,
       L.UMCode, L.UMName, CAST(L.Qty AS numeric(19,6)) AS Qty, CAST(L.PackQty AS numeric(19,6)) AS PackQty,
       CAST(L.Price AS numeric(19,6)) AS Price, CAST(L.ItTotal AS numeric(19,6)) AS ItTotal, H.Maker, H.Ratifier
FROM T0350320 L
JOIN T0350300 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0101010 P ON P.PartID = L.PartID
LEFT JOIN T0101001 M ON M.MCID = P.MCID
LEFT JOIN T0100030 W ON W.FTCode = COALESCE(L.FTCode, H.FTCode) AND W.WHCode = COALESCE(L.WHCode, H.WHCode)
LEFT JOIN T0100030 TW ON TW.FTCode = COALESCE(L.ToFTCode, H.ToFTCode) AND TW.WHCode = COALESCE(L.ToWHCode, H.ToWHCode)
WHERE H.DocStatus <> 'CG'
