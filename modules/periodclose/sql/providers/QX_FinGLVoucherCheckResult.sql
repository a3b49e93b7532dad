-- SysTag: QX
-- SqlTag: FinGLVoucherCheckResult
-- rights: 2050 | guarded
-- reads: T0210100, T0210120
-- writes: T0210120

SELECT RC, SDebit, SCredit
FROM #GLVoucherCheckResult
-- The voucher data check's one row (the session's #GLVoucherCheckResult,
-- filled by the check's batch, which reads the voucher tables whole):
-- number of vouchers and the sums of their debits and credits. T0210120 is
-- declared for the check's currency repair of the lines (rate and
-- line-currency amounts only, server/core/rights/RightMapBatch).
