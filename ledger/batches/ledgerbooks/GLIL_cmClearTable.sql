-- Every session table of the check-item general ledger that exists.
IF OBJECT_ID('tempdb..#TAcctItemSource') IS NOT NULL DROP TABLE #TAcctItemSource
IF OBJECT_ID('tempdb..#TGLItemPeriodBalance') IS NOT NULL DROP TABLE #TGLItemPeriodBalance
IF OBJECT_ID('tempdb..#TGLItemRunning') IS NOT NULL DROP TABLE #TGLItemRunning
IF OBJECT_ID('tempdb..#TGLItem') IS NOT NULL DROP TABLE #TGLItem
