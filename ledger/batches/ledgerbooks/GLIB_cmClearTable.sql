-- rights: 2067, 2076
-- The working tables of the check-item balance batches, dropped before a
-- load.
IF OBJECT_ID('tempdb..#TAcctItemSource') IS NOT NULL DROP TABLE #TAcctItemSource
IF OBJECT_ID('tempdb..#TGLItemBalanceIndex') IS NOT NULL DROP TABLE #TGLItemBalanceIndex
IF OBJECT_ID('tempdb..#TGLItemBalance') IS NOT NULL DROP TABLE #TGLItemBalance
