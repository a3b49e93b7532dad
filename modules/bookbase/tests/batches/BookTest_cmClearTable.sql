-- The test book's tables, dropped before each load.
if object_id('tempdb..#TBookData') is not null drop table #TBookData
