-- SysTag: QX
-- SqlTag: FINDocVoucherSum
-- GroupTag1: FINDocVoucherItList
-- rights: 2148, 2155, read 2159 | guarded

-- Sums over the ledger's voucher lines (QX_FINDocVoucherItList) that the
-- condition before GROUPWHERE selects (AcctCode, ItCur, DocDate,
-- DocStatus, AutoTag, PeriodID): one row always, the sums empty when
-- nothing matches. The collation of the cashier's journal with the ledger
-- reads it.
SELECT CAST(SUM(TS.ItDebitFC) AS numeric(19,6)) AS ItDebitFC, CAST(SUM(TS.ItCreditFC) AS numeric(19,6)) AS ItCreditFC,
       CAST(SUM(TS.ItDebit) AS numeric(19,6)) AS ItDebit, CAST(SUM(TS.ItCredit) AS numeric(19,6)) AS ItCredit
FROM (#SQLText#) TS
