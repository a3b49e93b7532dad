-- Every session table of the general ledger that exists.
IF OBJECT_ID('tempdb..#T_VSum') IS NOT NULL DROP TABLE #T_VSum
IF OBJECT_ID('tempdb..#TGLTempPost') IS NOT NULL DROP TABLE #TGLTempPost
IF OBJECT_ID('tempdb..#TGLBalancePost') IS NOT NULL DROP TABLE #TGLBalancePost
IF OBJECT_ID('tempdb..#TGLAcctBalance') IS NOT NULL DROP TABLE #TGLAcctBalance
IF OBJECT_ID('tempdb..#TGLAcctBalance_ALL') IS NOT NULL DROP TABLE #TGLAcctBalance_ALL
IF OBJECT_ID('tempdb..#TGLCodeLen') IS NOT NULL DROP TABLE #TGLCodeLen
IF OBJECT_ID('tempdb..#TGLAncestor') IS NOT NULL DROP TABLE #TGLAncestor
IF OBJECT_ID('tempdb..#TGLBalance') IS NOT NULL DROP TABLE #TGLBalance
IF OBJECT_ID('tempdb..#TGLBalanceNUMHead') IS NOT NULL DROP TABLE #TGLBalanceNUMHead
IF OBJECT_ID('tempdb..#TGLHeadFacts') IS NOT NULL DROP TABLE #TGLHeadFacts
IF OBJECT_ID('tempdb..#TGLLineGroup') IS NOT NULL DROP TABLE #TGLLineGroup
IF OBJECT_ID('tempdb..#TGLAcctCur') IS NOT NULL DROP TABLE #TGLAcctCur
IF OBJECT_ID('tempdb..#TGLBalanceNUMDoc') IS NOT NULL DROP TABLE #TGLBalanceNUMDoc
IF OBJECT_ID('tempdb..#TGLBalanceNUMStr') IS NOT NULL DROP TABLE #TGLBalanceNUMStr
IF OBJECT_ID('tempdb..#TGLBalanceNUMPiece') IS NOT NULL DROP TABLE #TGLBalanceNUMPiece
IF OBJECT_ID('tempdb..#TGLBalanceNUMText') IS NOT NULL DROP TABLE #TGLBalanceNUMText
