-- SysTag: QX
-- SqlTag: TreasuryJournalPeriodSum
-- GroupTag1: FINDocBankJournal
-- rights: 2143, 2149, 2141 | guarded

-- The bank journal lines of QX_FINDocBankJournal that the condition before
-- GROUPWHERE selects ("WHERE DocDate < '…' AND (InitTag = 0 OR InitTag IS
-- NULL) GROUPWHERE 1=1 "), summed per account, currency and line period:
-- the daily reports and the funds position read every account's sums in
-- one request and add the periods after each account's opening point.
-- DebitRecord and CreditRecord count the debit and the credit lines.
SELECT TS.AcctCode, TS.ItCur, TS.DocPeriodID,
       CAST(SUM(TS.ItDebitFC) AS numeric(19,6)) AS ItDebitFC, CAST(SUM(TS.ItCreditFC) AS numeric(19,6)) AS ItCreditFC,
       CAST(SUM(TS.ItDebit) AS numeric(19,6)) AS ItDebit, CAST(SUM(TS.ItCredit) AS numeric(19,6)) AS ItCredit,
       CAST(SUM(CASE WHEN TS.ItDebitFC IS NULL THEN 0 ELSE 1 END) AS int) AS DebitRecord,
       CAST(SUM(CASE WHEN TS.ItCreditFC IS NULL THEN 0 ELSE 1 END) AS int) AS CreditRecord
FROM (#SQLText#) TS
GROUP BY TS.AcctCode, TS.ItCur, TS.DocPeriodID
