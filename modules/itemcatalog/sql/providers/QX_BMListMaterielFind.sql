-- SysTag: QX
-- SqlTag: BMListMaterielFind
-- rights: 1120 | guarded

-- The site stock query (BDFS): one row per item and site as the stock
-- documents keep them in the site rows (T0101015, never summed over
-- documents), with the item's codes, status and stock flag for the
-- conditions, its main class (MCCode, MCName, MCLevelCode), the name of the
-- site's stock unit and of the supply method. The lead times belong to the
-- site rows of the item record and read 0 until those columns exist.
SELECT F.FTPartID, F.FTFTCode, I.PartID, I.PartCode, I.PartDesc, I.PartStatus, I.StockMag, I.EANCode, I.SWWData,
       I.SearchKey, C.MCCode, C.MCName, C.LevelCode AS MCLevelCode, F.FTUM, U.UMName AS FTUMName, F.FTUsable, F.FTCurr,
       F.FTAllocated, F.FTInOrder, F.FTPlanQty, F.FTUseless, F.FTMaxTotal, F.FTMinTotal, 0 AS FTFixLead, 0 AS FTVarLead,
       0 AS FTSafetyTime, F.FTAvgPrice, F.FTAvgValue, F.FromCase, P.Remark AS FromCaseName, F.FTLastDate
FROM T0101015 F
JOIN T0101010 I ON I.PartID = F.FTPartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100045 U ON U.UMCode = F.FTUM
LEFT JOIN T0100006 P ON P.PropType = 'FromCase' AND P.PropValue = F.FromCase
