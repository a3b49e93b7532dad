-- SysTag: QX
-- SqlTag: FinGLVoucherPost
-- rights: 2101, 2171, 2051, 2055 | guarded
-- reads: T0100000, T0102000, T0210100, T0210120, T0211007, T0211008
-- writes: T0211007, T0211008, T0210100, T0210120

SELECT R.DocEntry
FROM (SELECT DISTINCT DocEntry FROM #GLPostResultForDoc) R
-- The vouchers the last posting or unposting batch of the session took
-- (#GLPostResultForDoc, one row per DocEntry); the commands count them.
-- The balance tables are declared writable under the journal (2101,
-- 2171), the posting run (2051) and the close (2055) for the posting
-- batches (modules/voucherdesk/GLBalanceBatches), which read the voucher
-- tables whole; T0210100 and T0210120 for the posting marks of the headers
-- and the currency repair of the lines before a period-end posting
-- (server/core/rights/RightMapBatch: those columns only).
