-- SysTag: QX
-- SqlTag: BMListWHMaterielBase
-- rights: open

-- The inventory item picker's list (read only): the stock rows of the
-- warehouses (T0101013), one row per item, plant and warehouse, with the
-- item's codes, names, status and stock management flag (StockMag), its
-- main class (MCLevelCode for the class prefix test), the row's stock unit
-- and pack unit with their names and its quantities and dates. FTCode and
-- WHCode are the row's plant and warehouse (InvFTCode, InvWHCode kept as
-- well); LastDate is the item's latest business date.
SELECT W.InvPartID AS PartID, I.PartCode, I.PartDesc, I.PartEDesc, I.Marque, I.MCa, I.MCID, C.MCCode, C.MCName,
       C.LevelCode AS MCLevelCode, I.PartStatus, I.StockMag, I.UMCode, I.CuxUM, I.DynamicUM, I.SWWData, I.SearchKey,
       I.EANCode, I.EANCode2, I.EANCode3, I.LastDate,
       W.InvFTCode AS FTCode, W.InvWHCode AS WHCode, W.InvFTCode, W.InvWHCode,
       W.InvUM, U.UMName AS InvUMName, W.InvPackUM, PU.UMName AS InvPackUMName,
       W.InvCurr, W.InvCurrPack, W.InvUsable, W.InvAllocated, W.InvMaxTotal, W.InvMinTotal, W.InvSafeStock,
       W.InvLocation, W.InvLastDate, W.InvInDate, W.InvOutDate
FROM T0101013 W
JOIN T0101010 I ON I.PartID = W.InvPartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100045 U ON U.UMCode = W.InvUM
LEFT JOIN T0100045 PU ON PU.UMCode = W.InvPackUM
