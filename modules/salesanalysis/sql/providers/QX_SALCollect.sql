-- SysTag: QX
-- SqlTag: SALCollect
-- rights: 8150 | guarded
-- reads: T0810500, T0810520, T0810100, T0810120, T0810300, T0810320, T0810200, T0810220, T0108010, T0108011, T0100007, T0100025, T0108104, T0108101, T0108102, T0108103, T0100095, T0110100, T0000050, T0101010, T0101001, T0101012, T0100045, T0100030, T0100035, T0100040
SELECT * FROM #TSalCollect
-- The rows of the sales summary (销售汇总): the session table #TSalCollect as the
-- report's batch left it (title, detail, subtotal and grand-total rows by
-- DataType, sort key ItemCode). The batch fills it from its source provider
-- (the access filter and the no-right condition hold there); under "reads"
-- are the document and master tables its template and lookups read.
