-- SysTag: QX
-- SqlTag: InvCollect
-- rights: 3578 | guarded
-- reads: T0101057, T0101058, T0101059, T0101013, T0101015, T0101010, T0101001, T0100030, T0100045, T0100046

-- The rows of the receipt and issue summary (存货收发汇总表): the session table #TInvCollect as the
-- report's batch (stockarchive CollectBatch) left it: title rows (DataType
-- -k), details (0), subtotals (k) and the grand total (1000), ordered by
-- ItemCode and DataType. The batch reads its movements and openings through
-- QX_INVInnerInOut and QX_INVBalanceInner; under "reads" are the tables it
-- reads itself (items, classes, warehouses, units and, through
-- dbo.ConvertUM, the conversions) and the stock tables behind the sources.
SELECT * FROM #TInvCollect
