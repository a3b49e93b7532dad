-- SysTag: QX
-- SqlTag: BMListBuyMateriel
-- rights: open

-- One row per item with its purchase units and their names (PurUM and PurPackUM,
-- falling back to the item's base and pack units), for the lines that
-- take an item by id or by the beginning of its code.
SELECT I.PartID, I.PartCode, I.PartDesc, I.PartEDesc, I.Marque, I.MCa, I.MCID, C.MCCode, C.MCName, I.PartStatus,
       I.UMCode, U.UMName, I.CuxUM, I.DynamicUM, I.IsBuy, I.IsSale, I.SWWData, I.SearchKey, I.EANCode,
       ISNULL(L.PurUM, I.UMCode) AS PurUM, SU.UMName AS PurUMName,
       ISNULL(L.PurPackUM, I.CuxUM) AS PurPackUM, SP.UMName AS PurPackUMName
FROM T0101010 I
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100045 U ON U.UMCode = I.UMCode
LEFT JOIN T0101011 L ON L.PurPartID = I.PartID
LEFT JOIN T0100045 SU ON SU.UMCode = ISNULL(L.PurUM, I.UMCode)
LEFT JOIN T0100045 SP ON SP.UMCode = ISNULL(L.PurPackUM, I.CuxUM)
