-- SysTag: QX
-- SqlTag: BMListBuyMaterielBase
-- rights: open

-- The purchase item picker's list (read only): one row per item and site it has
-- stock rows at (T0101015), one row with FTCode NULL for an item without
-- any; the stock figures are the site row's, 0 without one. FTUM and
-- FTPackUM fall back to the item's base and pack units. The latest purchase
-- figures come from the item's purchase row (T0101011).
SELECT I.PartID, I.PartCode, I.PartDesc, I.PartEDesc, I.Marque, I.MCa, I.MCID, C.MCCode, C.MCName, C.LevelCode AS MCLevelCode,
       I.PartStatus, I.UMCode, U.UMName, I.CuxUM, I.IsBuy, I.IsSale, I.SWWData, I.SearchKey, I.EANCode, I.EANCode2,
       I.EANCode3, I.LastDate, I.Remark,
       ST.FTFTCode AS FTCode, ISNULL(ST.FTUM, I.UMCode) AS FTUM, ISNULL(ST.FTPackUM, I.CuxUM) AS FTPackUM,
       ISNULL(ST.FTCurr, 0) AS FTCurr, ISNULL(ST.FTCurrPack, 0) AS FTCurrPack,
       ISNULL(ST.FTAllocated, 0) AS FTAllocated, ISNULL(ST.FTInOrder, 0) AS FTInOrder,
       ISNULL(ST.FTUsable, 0) AS FTUsable, ISNULL(ST.FTRemain, 0) AS FTRemain, ISNULL(ST.FTPlanQty, 0) AS FTPlanQty,
       ISNULL(ST.FTMaxTotal, 0) AS FTMaxTotal, ISNULL(ST.FTMinTotal, 0) AS FTMinTotal,
       L.PurUM, L.LastPurPric, L.LastPurDate
FROM T0101010 I
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100045 U ON U.UMCode = I.UMCode
LEFT JOIN T0101015 ST ON ST.FTPartID = I.PartID
LEFT JOIN T0101011 L ON L.PurPartID = I.PartID
