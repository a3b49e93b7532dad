-- SysTag: QX
-- SqlTag: BMListMaterielBase
-- rights: open

-- The general item picker's list: every item with its main class and base
-- unit name (read only).
SELECT I.PartID, I.PartCode, I.PartDesc, I.PartEDesc, I.Marque, I.MCa, I.MCID, C.MCCode, C.MCName, C.LevelCode AS MCLevelCode,
       I.PartStatus, I.UMCode, U.UMName, I.CuxUM, I.IsBuy, I.IsSale, I.SWWData, I.SearchKey, I.EANCode, I.EANCode2,
       I.EANCode3, I.LastDate, I.Remark
FROM T0101010 I
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100045 U ON U.UMCode = I.UMCode
