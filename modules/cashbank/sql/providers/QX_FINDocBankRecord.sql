-- SysTag: QX
-- SqlTag: FINDocBankRecord
-- rights: 2144, 2140, 2142, read 2145, read 2146, read 2147, read 2148 | guarded
-- update: TableName=T0211500 | UpdateMode=1 | UpdateFieldList={columns: modules/cashbank/sql/columns/BankLine.sql bank} | KeyFieldList=JournalID

-- Bank statement lines (T0211500) with the list columns by joins: the bank account
-- (AcctCode, AcctName, AcctDC, IsBank), the currencies, the periods of the
-- line, of its voucher and of its collation, and the linked voucher
-- (DocSNum … BaseRef); ItBalance and ItBalanceFC are the list's running
-- balance (always NULL here).
SELECT {columns L.: modules/cashbank/sql/columns/BankLine.sql bank},
       A.AcctCode, A.AcctName, A.DC AS AcctDC, A.IsBank,
       C.CurrName, F.CurrName AS CurrNameFC, F.FormatStr AS FormatStrFC,
       CAST(ISNULL(O.CurrCode, 'ALLCUR') AS nvarchar(10)) AS OAC_CurrCode,
       P.PeriodCode, P.PeriodName, DP.[Year] AS DocPeriodYear, DP.CashierPost,
       CP.PeriodCode AS CollatePeriodCode, CP.PeriodName AS CollatePeriodName,
       V.DocSNum, V.ObjType, V.ApproveTag, V.CheckTag, V.DueTag, V.AutoTag, V.DocStatus, V.JrnlMemo,
       V.BaseType, V.BaseEntry, V.BaseRef,
       CAST(NULL AS numeric(19,6)) AS ItBalance, CAST(NULL AS numeric(19,6)) AS ItBalanceFC
FROM T0211500 L
LEFT JOIN T0102010 A ON A.AcctID = L.ItAcctID
LEFT JOIN T0100035 C ON C.CurrCode = L.ItCur
LEFT JOIN T0100035 F ON F.CurrCode = L.ItCurFC
LEFT JOIN T0102010 O ON O.AcctID = L.OffsettingAcctID
LEFT JOIN T0102000 P ON P.PeriodID = L.PeriodID
LEFT JOIN T0102000 DP ON DP.PeriodID = L.DocPeriodID
LEFT JOIN T0102000 CP ON CP.PeriodID = L.CollatePeriod
LEFT JOIN T0210100 V ON V.DocEntry = L.DocEntry
