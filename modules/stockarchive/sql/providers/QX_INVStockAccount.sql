-- SysTag: QX
-- SqlTag: INVStockAccount
-- rights: 3555 | guarded
-- reads: T0101057, T0101058, T0101059, T0101013, T0101015, T0102000, T0000050, T0100030, T0100045, T0100020, T0103010, T0108010

-- The rows of the stock ledger (库存台帐): the session table #TINVStockAccount as the
-- ledger's batch (stockarchive StockAccountBatch) left it, one row per
-- movement of the item in the range with its period. The batch reads the movements and balances through
-- QX_INVInnerInOut and QX_INVBalanceInner; under "reads" the stock tables
-- behind them, the periods it dates the movements by and the names it
-- gives its rows (document kind, warehouse, unit, supplier, customer or
-- department).
SELECT * FROM #TINVStockAccount
