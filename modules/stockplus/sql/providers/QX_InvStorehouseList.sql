-- SysTag: QX
-- SqlTag: InvStorehouseList
-- rights: 3572 | guarded

-- The stock by warehouse list (TInvStorehouseBForm): one row per item and
-- warehouse of T0101013 with the item's state and stock management, its
-- main class and the warehouse's name. The form's fixed condition picks
-- one warehouse and the active items under stock management.
SELECT CAST(CAST(S.InvPartID AS nvarchar(12)) + '.' + CAST(LEN(S.InvFTCode) AS nvarchar(4)) + '.' + S.InvFTCode
            + S.InvWHCode AS nvarchar(60)) AS RowID,
       S.InvPartID AS PartID, P.PartCode, P.PartDesc, P.PartStatus, CAST(P.StockMag AS int) AS StockMag,
       M.MCCode, M.MCName, M.LevelCode AS MCLevelCode,
       S.InvFTCode, S.InvWHCode, W.WHName, S.InvUM, S.InvCurr, S.InvPackUM, S.InvCurrPack,
       S.InvAllocated, S.InvUsable, S.InvSafeStock, S.InvMaxTotal, S.InvMinTotal,
       S.InvAvgPrice, S.InvAvgValue, S.InvLocation, S.InvInDate, S.InvOutDate
FROM T0101013 S
JOIN T0101010 P ON P.PartID = S.InvPartID
LEFT JOIN T0101001 M ON M.MCID = P.MCID
LEFT JOIN T0100030 W ON W.FTCode = S.InvFTCode AND W.WHCode = S.InvWHCode
