-- rights: 2043
-- The session tables of the ageing analysis, dropped before every load.
IF OBJECT_ID('tempdb..#GLComeGoDays') IS NOT NULL DROP TABLE #GLComeGoDays
IF OBJECT_ID('tempdb..#GLComeGoDaysOpen') IS NOT NULL DROP TABLE #GLComeGoDaysOpen
