-- SysTag: QX
-- SqlTag: FINDocCashJournal
-- rights: 2151, 2150, read 2149, read 2153 | guarded
-- update: TableName=T0211200 | UpdateMode=1 | UpdateFieldList={columns: modules/cashbank/sql/columns/BankLine.sql} | KeyFieldList=JournalID

-- The cash journal lines (T0211200) with the list columns by joins: the cash account
-- (AcctCode, AcctName, AcctDC, IsCash), the currency, the periods of the
-- line and of its voucher, and the linked voucher (DocSNum … BaseRef,
-- ForType "Cash" when the journal made it); ItBalance and ItBalanceFC are
-- the list's running balance (always NULL here).
SELECT {columns L.: modules/cashbank/sql/columns/BankLine.sql},
       A.AcctCode, A.AcctName, A.DC AS AcctDC, A.IsCash,
       C.CurrName,
       P.PeriodCode, P.PeriodName, DP.[Year] AS DocPeriodYear, DP.CashierPost,
       V.DocSNum, V.ObjType, V.ApproveTag, V.CheckTag, V.DueTag, V.AutoTag, V.DocStatus, V.JrnlMemo,
       V.BaseType, V.BaseEntry, V.BaseRef, V.ForType,
       CAST(NULL AS numeric(19,6)) AS ItBalance, CAST(NULL AS numeric(19,6)) AS ItBalanceFC
FROM T0211200 L
LEFT JOIN T0102010 A ON A.AcctID = L.ItAcctID
LEFT JOIN T0100035 C ON C.CurrCode = L.ItCur
LEFT JOIN T0102000 P ON P.PeriodID = L.PeriodID
LEFT JOIN T0102000 DP ON DP.PeriodID = L.DocPeriodID
LEFT JOIN T0210100 V ON V.DocEntry = L.DocEntry
