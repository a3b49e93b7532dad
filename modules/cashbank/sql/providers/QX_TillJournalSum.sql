-- SysTag: QX
-- SqlTag: TillJournalSum
-- GroupTag1: FINDocCashJournal
-- rights: 2151, 2150, read 2153, read 2155, read 2159 | guarded

-- Sums over the lines of QX_FINDocCashJournal that the condition before
-- GROUPWHERE selects (one account and currency of a period: "WHERE
-- AcctCode = '…' AND ItCur = '…' AND DocPeriodID = … GROUPWHERE 1=1 "): one
-- row always, the sums empty when nothing matches; DebitRecord and
-- CreditRecord count the debit and the credit lines.
SELECT CAST(SUM(TS.ItDebitFC) AS numeric(19,6)) AS ItDebitFC, CAST(SUM(TS.ItCreditFC) AS numeric(19,6)) AS ItCreditFC,
       CAST(SUM(TS.ItDebit) AS numeric(19,6)) AS ItDebit, CAST(SUM(TS.ItCredit) AS numeric(19,6)) AS ItCredit,
       CAST(SUM(CASE WHEN TS.ItDebitFC IS NULL THEN 0 ELSE 1 END) AS int) AS DebitRecord,
       CAST(SUM(CASE WHEN TS.ItCreditFC IS NULL THEN 0 ELSE 1 END) AS int) AS CreditRecord
FROM (#SQLText#) TS
