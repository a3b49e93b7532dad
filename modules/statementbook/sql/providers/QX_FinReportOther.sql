-- SysTag: QX
-- SqlTag: FinReportOther
-- rights: 2095 | guarded
-- reads: T0100000, T0102000, T0102010, T0210100, T0210120, T0211007, T0211009, T0200095, T0200096, T0200097, T0200098, T0200099

SELECT *
FROM #TFinReportOther
-- The lines of the other statements: the session table #TFinReportOther, which the
-- statement's layout batch creates (one line per item position, the
-- template's column groups side by side: ItemID<g>, ItemLevels<g>,
-- IsNode<g>, Subtotal<g>, ItemDesc<g>, LineNum<g> and ItemValue<g><k>)
-- and whose values the computation writes back by RowID. Read only. The
-- tables listed under "reads" are those the statement's batches read.
