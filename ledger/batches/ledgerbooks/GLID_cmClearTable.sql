-- Every session table of the check-item detailed ledger that exists.
IF object_id('tempdb..#TAcctItemSource') IS NOT NULL DROP TABLE #TAcctItemSource
IF object_id('tempdb..#TGLItemBalance') IS NOT NULL DROP TABLE #TGLItemBalance
IF object_id('tempdb..#TGLItemDetailed') IS NOT NULL DROP TABLE #TGLItemDetailed
IF object_id('tempdb..#TGLItemDetailedIndex') IS NOT NULL DROP TABLE #TGLItemDetailedIndex
IF object_id('tempdb..#TGLItemDetailedCollect') IS NOT NULL DROP TABLE #TGLItemDetailedCollect
IF object_id('tempdb..#TGLItemDetailedLine') IS NOT NULL DROP TABLE #TGLItemDetailedLine
IF object_id('tempdb..#TGLItemDetailedKey') IS NOT NULL DROP TABLE #TGLItemDetailedKey
IF object_id('tempdb..#TGLItemDetailedName') IS NOT NULL DROP TABLE #TGLItemDetailedName
IF object_id('tempdb..#TGLItemDetailedMulti') IS NOT NULL DROP TABLE #TGLItemDetailedMulti
IF object_id('tempdb..#TGLItemDetailedRun') IS NOT NULL DROP TABLE #TGLItemDetailedRun
IF object_id('tempdb..#TGLItemDetailedOpen') IS NOT NULL DROP TABLE #TGLItemDetailedOpen
