-- Every session table of the multi-column detailed ledger that exists:
-- the simulated posting's, the opening's, the column map's, the marked
-- vouchers' and the result.
IF OBJECT_ID('tempdb..#T_VSum') IS NOT NULL DROP TABLE #T_VSum
IF OBJECT_ID('tempdb..#T_VPair') IS NOT NULL DROP TABLE #T_VPair
IF OBJECT_ID('tempdb..#TGLTempPost') IS NOT NULL DROP TABLE #TGLTempPost
IF OBJECT_ID('tempdb..#TGLBalancePost') IS NOT NULL DROP TABLE #TGLBalancePost
IF OBJECT_ID('tempdb..#TGLAcctBalance') IS NOT NULL DROP TABLE #TGLAcctBalance
IF OBJECT_ID('tempdb..#TGLAcctBalanceSUM') IS NOT NULL DROP TABLE #TGLAcctBalanceSUM
IF OBJECT_ID('tempdb..#TGLCoteCol') IS NOT NULL DROP TABLE #TGLCoteCol
IF OBJECT_ID('tempdb..#TGLCoteHit') IS NOT NULL DROP TABLE #TGLCoteHit
IF OBJECT_ID('tempdb..#TGLCoteAcct') IS NOT NULL DROP TABLE #TGLCoteAcct
IF OBJECT_ID('tempdb..#TGLCoteOpen') IS NOT NULL DROP TABLE #TGLCoteOpen
IF OBJECT_ID('tempdb..#TGLCoteCode') IS NOT NULL DROP TABLE #TGLCoteCode
IF OBJECT_ID('tempdb..#TGLCoteRoot') IS NOT NULL DROP TABLE #TGLCoteRoot
IF OBJECT_ID('tempdb..#TGLCoteMark') IS NOT NULL DROP TABLE #TGLCoteMark
IF OBJECT_ID('tempdb..#TGLCoteDocMark') IS NOT NULL DROP TABLE #TGLCoteDocMark
IF OBJECT_ID('tempdb..#TGLCoteDetailed') IS NOT NULL DROP TABLE #TGLCoteDetailed
