-- SysTag: QX
-- SqlTag: TreasuryJournalSum
-- GroupTag1: FINDocBankJournal
-- rights: 2141, 2140, 2142, read 2146, read 2147, read 2148, read 2159 | guarded

-- Sums over the lines of QX_FINDocBankJournal that the condition before GROUPWHERE
-- selects (for example one account's opening items: "WHERE AcctCode = '…'
-- AND ItCur = '…' AND InitTag = 1 GROUPWHERE 1=1 "): one row always, the
-- sums empty when nothing matches; DebitRecord and CreditRecord count the
-- debit and the credit lines.
SELECT CAST(SUM(TS.ItDebitFC) AS numeric(19,6)) AS ItDebitFC, CAST(SUM(TS.ItCreditFC) AS numeric(19,6)) AS ItCreditFC,
       CAST(SUM(TS.ItDebit) AS numeric(19,6)) AS ItDebit, CAST(SUM(TS.ItCredit) AS numeric(19,6)) AS ItCredit,
       CAST(SUM(CASE WHEN TS.ItDebitFC IS NULL THEN 0 ELSE 1 END) AS int) AS DebitRecord,
       CAST(SUM(CASE WHEN TS.ItCreditFC IS NULL THEN 0 ELSE 1 END) AS int) AS CreditRecord
FROM (#SQLText#) TS
