-- SysTag: QX
-- SqlTag: FINAcctCBalance
-- rights: 2101, 2062, 2042, 2043 | guarded
-- reads: T0100000, T0102000, T0102010, T0210100, T0210120, T0211007, T0211008

-- The rows of the session table #TAcctCBalance, which the balance batches
-- of the voucher desk (modules/voucherdesk/VoucherBalanceSql), the
-- detailed ledger's opening batch (2062, modules/ledgerbooks/batches) and
-- the opening batches of the current-account statement and ageing analysis
-- (2042, 2043, modules/contrareconcile/sql/batches) drop, create and fill
-- before it is read: one row per figure (DataType), signed debit positive.
-- The tables listed under "reads" are those the batches read.
SELECT DataType, ItemDesc, DC, Value, ValueFC, Qty
FROM #TAcctCBalance
