-- SysTag: QX
-- SqlTag: InvSafetyStock
-- rights: 3551 | guarded
-- reads: T0101013, T0101015

-- The over and short stock list: the session table #TInvSafetyStorage as the
-- list's batch (stockarchive SafetyStockBatch) left it, warehouse rows and
-- site rows (no WHCode) beyond a limit, with the item, its status and main
-- class. RowID is the item, the site code after its length and the
-- warehouse code after "W" (or "*" on a site row), so no two rows share it.
-- The batch reads the stock tables under "reads" itself.
SELECT CAST(CAST(S.PartID AS nvarchar(12)) + '.' + CAST(LEN(S.FTCode) AS nvarchar(4)) + '.' + S.FTCode + '.'
            + ISNULL('W' + S.WHCode, '*') AS nvarchar(80)) AS RowID,
       S.PartID, P.PartCode, P.PartDesc, P.PartStatus, M.MCCode, M.MCName, M.LevelCode AS MCLevelCode,
       S.FTCode, S.WHCode, W.WHName, S.UMCode, S.PackUM, S.CurrQty, S.CurrPack, S.Allocated, S.InOrder, S.Usable,
       S.PlanQty, S.SafeQty, S.MaxQty, S.MinQty, S.MaxDifference, S.MinDifference, S.CntDate, S.InDate, S.OutDate
FROM #TInvSafetyStorage S
LEFT JOIN T0101010 P ON P.PartID = S.PartID
LEFT JOIN T0101001 M ON M.MCID = P.MCID
LEFT JOIN T0100030 W ON W.FTCode = S.FTCode AND W.WHCode = S.WHCode
