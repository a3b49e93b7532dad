-- SysTag: QX
-- SqlTag: BMListMateriel
-- rights: open

-- Items with their main class (MCCode, MCName, MCFullName, MCLevelCode) and
-- secondary class (MCSCode, MCSName, MCSLevelCode) and the names of the
-- base and pack units (read only; the item file owns the writes).
SELECT I.PartID, I.PartCode, I.PartDesc, I.PartEDesc, I.Marque, I.MCa, I.MCID, I.MCSID, C.MCCode, C.MCName,
       C.FullName AS MCFullName, C.LevelCode AS MCLevelCode, S.MCCode AS MCSCode, S.MCName AS MCSName,
       S.FullName AS MCSFullName, S.LevelCode AS MCSLevelCode, I.PartStatus, I.UMCase, I.UMCode, U.UMName,
       I.CuxUMCase, I.CuxUM, CU.UMName AS CuxUMName, I.DynamicUM, I.PackQtyToInt, I.QtyDecimal, I.PriceDecimal, I.PartFTCode, I.PartWHCode,
       I.AcctCase, I.CoCase, I.StandardCost, I.ABC, I.MftrID, I.IsBuy, I.IsSale, I.StockMag, I.IsMake, I.IsExpendable,
       I.IsFixedAssets, I.IsBatch, I.IsSerialNumber, I.LotBatch, I.SWWData, I.SearchKey, I.EANCode, I.EANCode2,
       I.EANCode3, I.PartDefCheck, I.AccesCount, I.LastDate, I.Remark, I.IsPhantom, I.IsConfigure, I.IsGroup
FROM T0101010 I
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0101001 S ON S.MCID = I.MCSID
LEFT JOIN T0100045 U ON U.UMCode = I.UMCode
LEFT JOIN T0100045 CU ON CU.UMCode = I.CuxUM
