-- SysTag: QX
-- SqlTag: InvLapseDaysList
-- rights: 3573 | guarded

-- The shelf-life list (TLapseDaysBForm): the batch stock-in records of the
-- batch ledger (T0101071) that carry an expiry date, with the days left
-- until it (LapseDays, negative once past) and the quantity still in stock
-- (OpenQty), the item, its main class and the warehouse's name.
SELECT R.BatchRecID AS RowID, P.PartID, R.PartCode, P.PartDesc, M.MCCode, M.MCName, M.LevelCode AS MCLevelCode,
       R.FTCode, R.WHCode, W.WHName, R.BatchNo, R.UMCode, R.Qty, R.OpenQty, R.MakeDate, R.LapseDate, R.BatchDays,
       DATEDIFF(day, GETDATE(), R.LapseDate) AS LapseDays, R.Location, R.Remark
FROM T0101071 R
LEFT JOIN T0101010 P ON P.PartCode = R.PartCode
LEFT JOIN T0101001 M ON M.MCID = P.MCID
LEFT JOIN T0100030 W ON W.FTCode = R.FTCode AND W.WHCode = R.WHCode
WHERE R.LapseDate IS NOT NULL
