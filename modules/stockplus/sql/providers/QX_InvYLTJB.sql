-- SysTag: QX
-- SqlTag: InvYLTJB
-- rights: 3592 | guarded
-- reads: T0352620, T0352600, T0101010, T0101001, T0101011, T0100020, T0100030, T0100045, T0100046

-- The rows of the report "生产用料统计表" (TInvYLTJBForm): the session table
-- #TInvYLTJB as the report's batch left it (title, subtotal, detail and
-- total rows keyed by ItemCode). The tables under "reads" are those the
-- batch reads besides its source provider: the empty table's column
-- shapes, the codes and names of the levels and the unit conversion rows
-- (dbo.ConvertUM).
SELECT * FROM #TInvYLTJB
