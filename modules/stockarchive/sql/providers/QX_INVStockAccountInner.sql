-- SysTag: QX
-- SqlTag: INVStockAccountInner
-- rights: 3555 | guarded
-- reads: T0101057, T0101058, T0101059, T0101013, T0101015, T0102000, T0000050, T0100030, T0100045, T0100020, T0103010, T0108010

-- The columns of the stock ledger's rows (QX_INVStockAccount, put in as the
-- session reads it) without rows, for a reader that learns them. Under
-- "reads" the tables the ledger's rows read.
SELECT * FROM (#QX_INVStockAccount#) AS T WHERE 1 = 0
