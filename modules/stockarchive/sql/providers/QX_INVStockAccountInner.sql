-- SysTag: QX
-- SqlTag: INVStockAccountInner
-- rights: 3555 | guarded
-- reads: T0101057, T0101058, T0101059, T0101013, T0101015, T0102000

-- The rows of the columns of the stock ledger's movement table #TINVStockAccount (the
-- form reads it once to learn them). The batch reads the movements and balances through
-- QX_INVInnerInOut and QX_INVBalanceInner; under "reads" the stock tables
-- behind them and the periods it dates the movements by.
SELECT * FROM #TINVStockAccount
