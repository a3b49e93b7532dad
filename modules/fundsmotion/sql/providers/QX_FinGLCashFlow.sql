-- SysTag: QX
-- SqlTag: FinGLCashFlow
-- rights: 2083, 2085 | guarded
-- reads: T0100000, T0102000, T0102010, T0102053, T0102055, T0210100, T0210111, T0210120, T0211006, T0211007

-- The rows of the cash-flow statement and of its opening values: the
-- session table #TFundsFlow that their batches (ledger/batches/fundsmotion)
-- build, with the item's direction and the code of the row's category.
-- Read only. The tables listed under "reads" are those the batches read.
SELECT F.RowID, F.DacvNum, F.DacvID, F.DacvLevel, F.DacvDesc, F.DacvCode, F.NumID, F.DacvLevels,
       F.DacvTotal, F.DacvTotalFC, F.LJTotal, F.LJTotalFC, F.NullStr,
       CAST(CASE WHEN F.DacvNum = 9 AND F.DacvID > 0 THEN I.DacvDC ELSE NULL END AS nvarchar(1)) AS DacvDC,
       CAST(C.DacvLevelCode AS nvarchar(200)) AS DacvLevelCode
FROM #TFundsFlow F
LEFT JOIN T0102055 I ON I.DacvID = F.DacvID
LEFT JOIN T0102053 C ON C.DacvLevel = F.DacvLevel
