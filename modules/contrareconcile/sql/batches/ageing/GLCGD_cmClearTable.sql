-- rights: 2043
-- The session table of the ageing analysis, dropped before every load.
IF OBJECT_ID('tempdb..#GLComeGoDays') IS NOT NULL DROP TABLE #GLComeGoDays
