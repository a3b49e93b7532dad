-- SysTag: QX
-- SqlTag: FINDocBankJournalList
-- rights: 2141, 2140, 2142 | guarded

-- The bank journal list's read: the lines of QX_FINDocBankJournal with the
-- same columns, read only. The bank account (it carries the list's
-- condition), the offsetting account and the linked voucher (it carries
-- the order) are joined here; the look-ups on the small tables — the
-- currency and the corresponding currency (CurrName, CurrNameFC,
-- FormatStrFC), the periods of the line, of its voucher and of its
-- collation (PeriodCode, PeriodName, DocPeriodYear, CashierPost,
-- CollatePeriodCode, CollatePeriodName) — come back empty and are filled on
-- the client from the currency and period tables
-- (cashbank::FillJournalLookups). They are read from N, a row that never
-- matches, so that every backend types them as the tables' columns; N is
-- joined to the bank account's one row, not to the lines. On PostgreSQL
-- every join level projects the whole line again: this reads with five
-- levels fewer.
SELECT {columns L.: modules/cashbank/sql/columns/BankLine.sql bank},
       A.AcctCode, A.AcctName, A.DC AS AcctDC, A.IsBank,
       A.CurrName, A.CurrNameFC, A.FormatStrFC,
       CAST(ISNULL(O.CurrCode, 'ALLCUR') AS nvarchar(10)) AS OAC_CurrCode,
       A.PeriodCode, A.PeriodName, A.DocPeriodYear, A.CashierPost, A.CollatePeriodCode, A.CollatePeriodName,
       V.DocSNum, V.ObjType, V.ApproveTag, V.CheckTag, V.DueTag, V.AutoTag, V.DocStatus, V.JrnlMemo,
       V.BaseType, V.BaseEntry, V.BaseRef, V.ForType,
       CAST(NULL AS numeric(19,6)) AS ItBalance, CAST(NULL AS numeric(19,6)) AS ItBalanceFC
FROM T0211400 L
LEFT JOIN (SELECT B.AcctID, B.AcctCode, B.AcctName, B.DC, B.IsBank, N.CurrName, N.CurrNameFC, N.FormatStrFC,
                  N.PeriodCode, N.PeriodName, N.DocPeriodYear, N.CashierPost, N.CollatePeriodCode,
                  N.CollatePeriodName
           FROM T0102010 B
           LEFT JOIN (SELECT C.CurrName, C.CurrName AS CurrNameFC, C.FormatStr AS FormatStrFC, P.PeriodCode, P.PeriodName,
                             P.[Year] AS DocPeriodYear, P.CashierPost, P.PeriodCode AS CollatePeriodCode,
                             P.PeriodName AS CollatePeriodName
                      FROM T0100035 C, T0102000 P WHERE 1 = 0) N ON 1 = 0) A ON A.AcctID = L.ItAcctID
LEFT JOIN T0102010 O ON O.AcctID = L.OffsettingAcctID
LEFT JOIN T0210100 V ON V.DocEntry = L.DocEntry
