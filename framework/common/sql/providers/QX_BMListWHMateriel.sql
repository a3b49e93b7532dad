-- SysTag: QX
-- SqlTag: BMListWHMateriel
-- rights: open

-- The items of a warehouse (read only): one row per item and warehouse of
-- the set (T0100030), with the item's stock row at that warehouse
-- (T0101013) and at its plant (T0101015) when it has them. An item without
-- a stock row at the warehouse still has its row there, with no stock
-- figures (InvUM, InvCurr, InvLastDate ... NULL), so a receipt can take an
-- item the warehouse has never held and a line keeps the item's own units.
-- FTCode/WHCode and InvFTCode/InvWHCode/InvWHName are the warehouse's.
-- FTUM falls back to the item's base unit. The item's class (MCCode,
-- MCName, MCLevelCode), units with their names, flags, decimals and
-- property texts come with it. The count cycle (InvCntDate, InvNextCntDate,
-- InvCntint, InvPeriod*) is the stock row's, for the stock count's picker.
SELECT I.PartID, I.PartCode, I.PartDesc, I.PartEDesc, I.Marque, I.MCa, I.MCID, C.MCCode, C.MCName, C.LevelCode AS MCLevelCode,
       I.PartStatus, I.UMCode, U.UMName, I.CuxUM, CU.UMName AS CuxUMName, I.DynamicUM, I.PackQtyToInt, I.QtyDecimal,
       I.PriceDecimal, I.StockMag, I.LotBatch, I.IsBatch, I.IsSerialNumber, I.IsBeginSerial, I.UsefulLife, I.ValidDays,
       I.MftrID, I.PlanCost, I.StandardCost, I.PartDefCheck, I.PartDefInfo, I.SWWData, I.SearchKey, I.EANCode, I.EANCode2,
       I.EANCode3, I.IsBuy, I.IsSale, I.LastDate,
       W.FTCode, W.WHCode, W.WHName, W.FTCode AS InvFTCode, W.WHCode AS InvWHCode, W.WHName AS InvWHName,
       S.InvUM, IU.UMName AS InvUMName, S.InvPackUM, IP.UMName AS InvPackUMName, S.InvCurr, S.InvCurrPack,
       S.InvAllocated, S.InvInOrder, S.InvUsable, S.InvAvgPrice, S.InvAvgValue, S.InvSafeStock, S.InvMaxTotal,
       S.InvMinTotal, S.InvLocation, S.InvInDate, S.InvOutDate, S.InvLastDate,
       I.PartID AS InvPartID, S.InvCntDate, S.InvNextCntDate, S.InvCntint, S.InvPeriodUM, S.InvPeriod, S.InvPeriodDay,
       ISNULL(F.FTUM, I.UMCode) AS FTUM, F.FTCurr, F.FTUsable, F.FTAvgPrice,
       I.PartProp1, I.PartProp2, I.PartProp3, I.PartProp4, I.PartProp5, I.PartProp6, I.PartProp7, I.PartProp8, I.PartProp9, I.PartProp10, I.PartProp11, I.PartProp12, I.PartProp13, I.PartProp14, I.PartProp15, I.PartProp16, I.PartProp17, I.PartProp18, I.PartProp19, I.PartProp20
FROM T0100030 W
JOIN T0101010 I ON 1 = 1
LEFT JOIN T0101013 S ON S.InvPartID = I.PartID AND S.InvFTCode = W.FTCode AND S.InvWHCode = W.WHCode
LEFT JOIN T0101015 F ON F.FTPartID = I.PartID AND F.FTFTCode = W.FTCode
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100045 U ON U.UMCode = I.UMCode
LEFT JOIN T0100045 CU ON CU.UMCode = I.CuxUM
LEFT JOIN T0100045 IU ON IU.UMCode = S.InvUM
LEFT JOIN T0100045 IP ON IP.UMCode = S.InvPackUM
