-- SysTag: QX
-- SqlTag: TreasuryRecordPeriodSum
-- GroupTag1: FINDocBankRecord
-- rights: 2145, 2144 | guarded

-- The bank statement lines of QX_FINDocBankRecord that the condition before
-- GROUPWHERE selects ("WHERE DocDate < '…' AND (InitTag = 0 OR InitTag IS
-- NULL) GROUPWHERE 1=1 "), summed per account, currency and line period:
-- the statement daily report reads every account's sums in
-- one request and add the periods after each account's opening point.
-- DebitRecord and CreditRecord count the debit and the credit lines.
SELECT TS.AcctCode, TS.ItCur, TS.DocPeriodID,
       CAST(SUM(TS.ItDebitFC) AS numeric(19,6)) AS ItDebitFC, CAST(SUM(TS.ItCreditFC) AS numeric(19,6)) AS ItCreditFC,
       CAST(SUM(TS.ItDebit) AS numeric(19,6)) AS ItDebit, CAST(SUM(TS.ItCredit) AS numeric(19,6)) AS ItCredit,
       CAST(SUM(CASE WHEN TS.ItDebitFC IS NULL THEN 0 ELSE 1 END) AS int) AS DebitRecord,
       CAST(SUM(CASE WHEN TS.ItCreditFC IS NULL THEN 0 ELSE 1 END) AS int) AS CreditRecord
FROM (#SQLText#) TS
GROUP BY TS.AcctCode, TS.ItCur, TS.DocPeriodID
