-- SysTag: QX
-- SqlTag: TreasuryAdjustJournal
-- rights: 2141, 2140, 2142, read 2143, read 2149, read 2146, read 2147, read 2148 | guarded

-- Bank journal lines (T0211400) with only the columns the balance
-- adjustment statement reads (cashbank/AdjustStatement.h): the line's
-- order, amounts and texts, the bank account's AcctCode and IsBank to
-- select by, and the linked voucher's number, memo and source. Read only;
-- QX_FINDocBankJournal is the full list of the same lines.
SELECT L.JournalID, L.ItCur, L.DocDate, L.DocPeriodNo, L.ItDC, L.ItDebitFC, L.ItCreditFC, L.ItDebit, L.ItCredit,
       L.ItExplanation, L.PayMethod, L.PayNum, L.Remark, L.DocEntry, L.OffsettingAcctName, L.OffsettingExplanation,
       L.CollateTag, L.SourceDesc, L.Maker, L.MakeDate,
       A.AcctCode, A.IsBank,
       V.DocSNum, V.JrnlMemo, V.BaseType, V.BaseEntry
FROM T0211400 L
LEFT JOIN T0102010 A ON A.AcctID = L.ItAcctID
LEFT JOIN T0210100 V ON V.DocEntry = L.DocEntry
