-- SysTag: QX
-- SqlTag: PurCollectMonth
-- rights: 3351 | guarded
-- reads: T0330100, T0330120, T0330300, T0330320, T0330200, T0330220, T0103010, T0103011, T0103020, T0100025, T0100095, T0110100, T0000050, T0101010, T0101001, T0101011, T0100045, T0100030, T0100035, T0100040, T0102010
SELECT * FROM #TPurCollectMonth
-- The rows of the purchase month report (采购按月汇总表): the session table #TPurCollectMonth as the
-- report's batch left it (title, detail, subtotal and grand-total rows by
-- DataType, sort key ItemCode). The batch fills it from its source provider
-- (the access filter and the no-right condition hold there); under "reads"
-- are the document and master tables its template and lookups read.
