-- SysTag: QX
-- SqlTag: BMListBuyMateriel
-- rights: open

-- The items with their purchase units and their names (PurUM and PurPackUM,
-- falling back to the item's base and pack units), the latest purchase
-- date and price and the lowest, standard and maximum purchase price, the
-- item's whole-pack flag and digits (the lines take them), for
-- the lines that take an item by id or by the beginning of its code: one
-- row per item and site it has a stock row at (T0101015; FTFTCode and
-- FTCode the site), one row with both NULL for an item without any.
SELECT I.PartID, I.PartCode, I.PartDesc, I.PartEDesc, I.Marque, I.MCa, I.MCID, C.MCCode, C.MCName, I.PartStatus,
       I.UMCode, U.UMName, I.CuxUM, I.DynamicUM, I.PackQtyToInt, I.QtyDecimal, I.PriceDecimal, I.IsBuy, I.IsSale,
       I.SWWData, I.SearchKey, I.EANCode,
       ST.FTFTCode, ST.FTFTCode AS FTCode, L.LastPurDate, L.LastPurPric, L.LowPurPric, L.PurBasePrice, L.PurPricLimit,
       ISNULL(L.PurUM, I.UMCode) AS PurUM, SU.UMName AS PurUMName,
       ISNULL(L.PurPackUM, I.CuxUM) AS PurPackUM, SP.UMName AS PurPackUMName
FROM T0101010 I
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100045 U ON U.UMCode = I.UMCode
LEFT JOIN T0101011 L ON L.PurPartID = I.PartID
LEFT JOIN T0101015 ST ON ST.FTPartID = I.PartID
LEFT JOIN T0100045 SU ON SU.UMCode = ISNULL(L.PurUM, I.UMCode)
LEFT JOIN T0100045 SP ON SP.UMCode = ISNULL(L.PurPackUM, I.CuxUM)
