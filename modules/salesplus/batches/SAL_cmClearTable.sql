-- The customer statement's session tables dropped before a load.
IF OBJECT_ID('tempdb..#TSalGatheringCheck') IS NOT NULL DROP TABLE #TSalGatheringCheck
IF OBJECT_ID('tempdb..#TInnerGatheringInit') IS NOT NULL DROP TABLE #TInnerGatheringInit
