-- SysTag: QX
-- SqlTag: BMListFTMateriel
-- rights: open

-- The items of a plant (read only): one row per stock row of an item at a
-- plant (T0101015), with the item's codes for the searches and the name of
-- the plant row's default warehouse (FTWHName), and the item's settings a
-- line filled from a plant item copies (units with their names, decimals,
-- batch and serial flags, property check).
SELECT F.FTPartID, F.FTFTCode, F.FTWHCode, W.WHName AS FTWHName, F.FTUM, FU.UMName AS FTUMName, F.FTPackUM,
       F.FTCurr, F.FTCurrPack, F.FTAllocated, F.FTInOrder, F.FTPlanQty, F.FTRemain, F.FTUsable, F.FTSafeStock,
       F.FTMaxTotal, F.FTMinTotal, F.FTAvgPrice, F.FTAvgValue, F.FTInDate, F.FTOutDate, F.FTLastDate,
       I.PartID, I.PartCode, I.PartDesc, I.PartStatus, I.UMCode, U.UMName, I.CuxUM, I.MCID, C.MCCode, C.MCName,
       I.SWWData, I.SearchKey, I.EANCode, I.StockMag, I.IsBuy, I.IsSale, I.IsMake, I.PlanCost, I.LastDate,
       I.Marque, I.DynamicUM, I.MftrID, I.PackQtyToInt, I.QtyDecimal, I.PriceDecimal, I.PartDefCheck, I.PartDefInfo,
       I.LotBatch, I.IsBatch, I.IsSerialNumber, I.IsBeginSerial, I.UsefulLife, I.ValidDays, I.EANCode2, I.EANCode3,
       CU.UMName AS CuxUMName, PU.UMName AS FTPackUMName
FROM T0101015 F
JOIN T0101010 I ON I.PartID = F.FTPartID
LEFT JOIN T0100030 W ON W.FTCode = F.FTFTCode AND W.WHCode = F.FTWHCode
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100045 U ON U.UMCode = I.UMCode
LEFT JOIN T0100045 FU ON FU.UMCode = F.FTUM
LEFT JOIN T0100045 CU ON CU.UMCode = I.CuxUM
LEFT JOIN T0100045 PU ON PU.UMCode = F.FTPackUM
