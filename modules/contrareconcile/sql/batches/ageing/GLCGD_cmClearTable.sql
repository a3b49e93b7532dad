-- rights: 2043
-- The session tables of the ageing analysis, dropped before every load.
IF OBJECT_ID('tempdb..#GLComeGoDays') IS NOT NULL DROP TABLE #GLComeGoDays
IF OBJECT_ID('tempdb..#GLComeGoDaysSum') IS NOT NULL DROP TABLE #GLComeGoDaysSum
