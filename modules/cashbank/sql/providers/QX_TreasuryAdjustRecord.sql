-- SysTag: QX
-- SqlTag: TreasuryAdjustRecord
-- rights: 2144, 2140, 2142, read 2145, read 2146, read 2147, read 2148 | guarded

-- Bank statement lines (T0211500) with only the columns the balance
-- adjustment statement reads (cashbank/AdjustStatement.h), the same as
-- QX_TreasuryAdjustJournal's. Read only; QX_FINDocBankRecord is the full
-- list of the same lines.
SELECT L.JournalID, L.ItCur, L.DocDate, L.DocPeriodNo, L.ItDC, L.ItDebitFC, L.ItCreditFC, L.ItDebit, L.ItCredit,
       L.ItExplanation, L.PayMethod, L.PayNum, L.Remark, L.DocEntry, L.OffsettingAcctName, L.OffsettingExplanation,
       L.CollateTag, L.SourceDesc, L.Maker, L.MakeDate,
       A.AcctCode, A.IsBank,
       V.DocSNum, V.JrnlMemo, V.BaseType, V.BaseEntry
FROM T0211500 L
LEFT JOIN T0102010 A ON A.AcctID = L.ItAcctID
LEFT JOIN T0210100 V ON V.DocEntry = L.DocEntry
