-- SysTag: QX
-- SqlTag: InvAbcList
-- rights: 3576 | guarded

-- The stock value share list (TAbcBForm): one row per item and site of
-- T0101015 with the item, its main class and the site's name. PlanTotal is
-- the stock at the item's planned cost. ValueRate is the column the form
-- fills with the row's share of the listed value; it reads as the stock
-- value so that it is a number column on both backends.
SELECT CAST(CAST(S.FTPartID AS nvarchar(12)) + '.' + S.FTFTCode AS nvarchar(40)) AS RowID,
       S.FTPartID AS PartID, P.PartCode, P.PartDesc, M.MCCode, M.MCName, M.LevelCode AS MCLevelCode,
       S.FTFTCode AS FTCode, F.FTName, S.FTUM AS UMCode,
       S.FTCurr, S.FTUsable, S.FTAllocated, S.FTInOrder, S.FTPlanQty, S.FTUseless,
       S.FTAvgPrice, S.FTAvgValue, P.PlanCost, S.FTCurr * ISNULL(P.PlanCost, 0) AS PlanTotal,
       S.FTAvgValue AS ValueRate
FROM T0101015 S
JOIN T0101010 P ON P.PartID = S.FTPartID
LEFT JOIN T0101001 M ON M.MCID = P.MCID
LEFT JOIN T0100015 F ON F.FTCode = S.FTFTCode
