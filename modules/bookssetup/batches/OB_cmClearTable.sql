-- rights: 2003
-- writes: T0211007, T0211008, T0211018
-- The session tables of the consolidated view's balance engine and of the
-- entry, dropped before the consolidated view is loaded.
IF OBJECT_ID('tempdb..#T_VSum') IS NOT NULL DROP TABLE #T_VSum
IF OBJECT_ID('tempdb..#TGLTempPost') IS NOT NULL DROP TABLE #TGLTempPost
IF OBJECT_ID('tempdb..#TGLBalancePost') IS NOT NULL DROP TABLE #TGLBalancePost
IF OBJECT_ID('tempdb..#TGLAcctBalance') IS NOT NULL DROP TABLE #TGLAcctBalance
IF OBJECT_ID('tempdb..#TGLAcctBalance_ALL') IS NOT NULL DROP TABLE #TGLAcctBalance_ALL
IF OBJECT_ID('tempdb..#TAcctBalance') IS NOT NULL DROP TABLE #TAcctBalance
IF OBJECT_ID('tempdb..#TInitBalance') IS NOT NULL DROP TABLE #TInitBalance
