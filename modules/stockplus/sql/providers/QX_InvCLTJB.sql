-- SysTag: QX
-- SqlTag: InvCLTJB
-- rights: 3591 | guarded
-- reads: T0351720, T0351700, T0101010, T0101001, T0101011, T0100020, T0100030, T0100045, T0100046

-- The rows of the report "产量统计表" (TInvCLTJBForm): the session table
-- #TInvCLTJB as the report's batch left it (title, subtotal, detail and
-- total rows keyed by ItemCode). The tables under "reads" are those the
-- batch reads besides its source provider: the empty table's column
-- shapes, the codes and names of the levels and the unit conversion rows
-- (dbo.ConvertUM).
SELECT * FROM #TInvCLTJB
