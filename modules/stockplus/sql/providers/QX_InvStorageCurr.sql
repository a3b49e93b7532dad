-- SysTag: QX
-- SqlTag: InvStorageCurr
-- rights: 3571 | guarded
-- reads: T0101010, T0101013, T0101015, T0100045, T0100046

-- The current stock query's rows: the session table #TInvStorageCurr, which
-- the form's batch drops, creates and fills before every read (warehouse
-- rows, site rows without WHCode, item totals without FTCode), with the
-- item, class, site and warehouse names. RowID is the item, the site code
-- after its length (or "*" on a total) and the warehouse code after "W"
-- (or "*" on a site or total row), so no two rows share it. The tables
-- under "reads" are those the batch reads (the conversion rows through
-- dbo.ConvertUM).
SELECT CAST(CAST(S.PartID AS nvarchar(12)) + '.'
            + ISNULL(CAST(LEN(S.FTCode) AS nvarchar(4)) + '.' + S.FTCode, '*') + '.'
            + ISNULL('W' + S.WHCode, '*') AS nvarchar(80)) AS RowID,
       S.PartID, P.PartCode, P.PartDesc, M.MCCode, M.MCName, M.LevelCode AS MCLevelCode,
       S.FTCode, F.FTName, S.WHCode, W.WHName, S.UMCode, S.PackUM,
       S.CurrQty, S.CurrPack, S.Allocated, S.InOrder, S.Usable, S.PlanQty,
       S.SafeQty, S.MaxQty, S.MinQty, S.MaxDifference, S.MinDifference,
       S.AvgPrice, S.AvgValue, S.CntDate, S.InDate, S.OutDate
FROM #TInvStorageCurr S
LEFT JOIN T0101010 P ON P.PartID = S.PartID
LEFT JOIN T0101001 M ON M.MCID = P.MCID
LEFT JOIN T0100015 F ON F.FTCode = S.FTCode
LEFT JOIN T0100030 W ON W.FTCode = S.FTCode AND W.WHCode = S.WHCode
