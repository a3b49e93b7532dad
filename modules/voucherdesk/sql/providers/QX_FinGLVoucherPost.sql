-- SysTag: QX
-- SqlTag: FinGLVoucherPost
-- rights: 2101, 2171 | guarded
-- reads: T0100000, T0102000, T0210100, T0210120, T0211007, T0211008
-- writes: T0211007, T0211008

SELECT R.DocEntry
FROM (SELECT DISTINCT DocEntry FROM #GLPostResultForDoc) R
-- The vouchers the last posting or unposting batch of the session took
-- (#GLPostResultForDoc, one row per DocEntry); the commands count them.
-- The balance tables are declared writable under 2101/2171 for the posting
-- batches (modules/voucherdesk/GLBalanceBatches), which read the voucher
-- tables whole.
