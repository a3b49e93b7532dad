-- SysTag: QX
-- SqlTag: BMListFTMaterielBase
-- rights: open

-- The plant item picker's list (read only): one row per item and plant
-- stock row (T0101015), with the item's codes, names, status and class
-- (MCLevelCode for the class prefix test), the plant row's stock and pack
-- units and quantities, and the item's latest sale (T0101012: price,
-- sales unit name, date). FTFTCode is the row's plant; LastDate the item's
-- latest business date.
SELECT F.FTPartID AS PartID, I.PartCode, I.PartDesc, I.PartEDesc, I.Marque, I.MCID, C.MCCode, C.MCName,
       C.LevelCode AS MCLevelCode, I.PartStatus, I.StockMag, I.UMCode, I.SWWData, I.SearchKey, I.EANCode, I.EANCode2,
       I.EANCode3, I.LastDate,
       F.FTFTCode, F.FTUM, F.FTPackUM, F.FTCurr, F.FTCurrPack, F.FTAllocated, F.FTInOrder, F.FTUsable, F.FTRemain,
       F.FTPlanQty, F.FTMaxTotal, F.FTMinTotal, F.FTLastDate,
       S.LastSalPric, SU.UMName AS SalUMName, S.LastSalDate
FROM T0101015 F
JOIN T0101010 I ON I.PartID = F.FTPartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0101012 S ON S.SalPartID = I.PartID
LEFT JOIN T0100045 SU ON SU.UMCode = S.SalUM
