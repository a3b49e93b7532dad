-- SysTag: QX
-- SqlTag: BMListProduct
-- rights: open

SELECT PartID, FTFTCode, PartCode, PartDesc, PartEDesc, Marque, MCID, MCCode, MCName, MCLevelCode, PartStatus, UMCode,
       UMName, FTUM, FTUMName, FTCurr, FTInOrder, FTAllocated, FTUsable, FTPlanQty, FTMaxTotal, FTMinTotal, IsMake,
       IsPhantom, IsConfigure, IsGroup, EANCode, SWWData, SearchKey, LastDate, MakeBQty, HasProduct
FROM (SELECT I.PartID, F.FTFTCode, I.PartCode, I.PartDesc, I.PartEDesc, I.Marque, I.MCID, C.MCCode, C.MCName,
             C.LevelCode AS MCLevelCode, I.PartStatus, I.UMCode, U.UMName, F.FTUM, FU.UMName AS FTUMName, F.FTCurr,
             F.FTInOrder, F.FTAllocated, F.FTUsable, F.FTPlanQty, F.FTMaxTotal, F.FTMinTotal, I.IsMake, I.IsPhantom,
             I.IsConfigure, I.IsGroup, I.EANCode, I.SWWData, I.SearchKey, I.LastDate, B.MakeBQty,
             CASE WHEN B.ProductID IS NULL THEN 0 ELSE 1 END AS HasProduct
      FROM T0101015 F
      JOIN T0101010 I ON I.PartID = F.FTPartID
      LEFT JOIN T0720100 B ON B.ProductID = I.PartID
      LEFT JOIN T0101001 C ON C.MCID = I.MCID
      LEFT JOIN T0100045 U ON U.UMCode = I.UMCode
      LEFT JOIN T0100045 FU ON FU.UMCode = F.FTUM) Q
-- Products of a plant (read only): one row per item's plant stock row
-- (FTFTCode), with the plant quantities, the item's make flags (IsMake,
-- IsPhantom, IsConfigure, IsGroup), its bill of materials' base quantity
-- MakeBQty and HasProduct 1 when it has a bill of materials. The product
-- picker of the production bills lists "HasProduct = 1". A derived table,
-- so conditions name every column unqualified.
