-- rights: 3339
-- reads: T0100035, T0103010, T0220200, T0220220, T0220300, T0220320, T0220900, T0220920, T0230900, T0230920, T0330200, T0330300, T0330400, T0330700, T0331300
-- The supplier statement (供应商对账单): the statement rows of one supplier
-- and date range in #TPurPaymentCheck, read by QX_PurPaymentCheck.
-- Placeholders: @@SupplierID (a whole number), @@BeginDate and @@EndDate
-- (ISO dates), @@IncludeCG (1: open receipts and returns count) and
-- @@DocState ("H.DocStatus <> 'CG' AND", empty when drafts count).
-- The opening sums are the union (UNION ALL: two equal rows of different
-- documents both count) of the earlier rows O1-O9 (opening payables of any
-- date), grouped by supplier into #TInnerPaymentInit; the statement rows
-- are the range's rows S1-S8 and the opening row (ObjType 3313, no approval
-- date, the begin date). A credit is what the supplier is owed, a debit
-- what was paid or taken back: the running balance is credit - debit. Each
-- row's RowID is its type, entry and line: unique per statement. A rate
-- that is not above 0 counts as 1. Zero amounts are stored as NULL (empty
-- cells), each row as it is written (NULLIF), not by a pass of its own.
-- Each row carries the supplier's code (the document's on header rows, the
-- supplier file's on line and opening rows) and the display format
-- (FormatStr) of its currency, joined as the row is written, so the read of
-- the table joins nothing.
IF OBJECT_ID('tempdb..#TPurPaymentCheck') IS NOT NULL DROP TABLE #TPurPaymentCheck
IF OBJECT_ID('tempdb..#TInnerPaymentInit') IS NOT NULL DROP TABLE #TInnerPaymentInit
CREATE TABLE #TPurPaymentCheck (RowID nvarchar(60) NULL, DocStatus nvarchar(2) NULL, DocNum nvarchar(40) NULL,
    DocDate datetime NULL, DocSuppName nvarchar(100) NULL, POCode nvarchar(20) NULL,
    PayMethod nvarchar(10) NULL, PayNum nvarchar(40) NULL, DocCur nvarchar(10) NULL, DocRate numeric(19,6) NULL,
    DocDebit numeric(19,6) NULL, DocDebitFC numeric(19,6) NULL, DocCredit numeric(19,6) NULL, DocCreditFC numeric(19,6) NULL,
    DocBalance numeric(19,6) NULL, DocBalanceFC numeric(19,6) NULL, SuppBalance numeric(19,6) NULL,
    SuppBalanceFC numeric(19,6) NULL, JrnlID int NULL, ItExplanation nvarchar(200) NULL, Remark nvarchar(500) NULL,
    Maker nvarchar(50) NULL, MakerID nvarchar(38) NULL, MakeDate datetime NULL, Modifier nvarchar(50) NULL,
    ModifierID nvarchar(38) NULL, ModifiyDate datetime NULL, Ratifier nvarchar(50) NULL, RatifierID nvarchar(38) NULL,
    ApproveDate datetime NULL, ObjType int NULL, DocEntry int NULL, DocIt int NULL, SupplierID int NULL, BuyerID int NULL,
    DocAcctID int NULL, BaseType int NULL, BaseEntry int NULL, ItCase int NULL, SuppCode nvarchar(20) NULL, FormatStr nvarchar(40) NULL)
CREATE TABLE #TInnerPaymentInit (SupplierID int NULL, DocDebit numeric(19,6) NULL, DocDebitFC numeric(19,6) NULL,
    DocCredit numeric(19,6) NULL, DocCreditFC numeric(19,6) NULL, DocBalance numeric(19,6) NULL,
    DocBalanceFC numeric(19,6) NULL, SuppBalance numeric(19,6) NULL, SuppBalanceFC numeric(19,6) NULL)
INSERT INTO #TInnerPaymentInit (SupplierID, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, SuppBalance, SuppBalanceFC)
SELECT SupplierID, SUM(DocDebit), SUM(DocDebitFC), SUM(DocCredit), SUM(DocCreditFC), SUM(DocBalance), SUM(DocBalanceFC), SUM(SuppBalance), SUM(SuppBalanceFC)
FROM (
SELECT H.SupplierID AS SupplierID, CAST(0 AS numeric(19,6)) AS DocDebit, CAST(0 AS numeric(19,6)) AS DocDebitFC, CAST(H.DocTotal AS numeric(19,6)) AS DocCredit, CAST(H.DocTotalFC AS numeric(19,6)) AS DocCreditFC, CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(H.DocBalance AS numeric(19,6)) AS SuppBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS SuppBalanceFC
FROM T0331300 H
WHERE @@DocState H.SupplierID = @@SupplierID
UNION ALL
SELECT H.SupplierID AS SupplierID, CAST(H.AcctPayment AS numeric(19,6)) AS DocDebit, CAST(H.AcctPaymentFC AS numeric(19,6)) AS DocDebitFC, CAST(H.DocTotal AS numeric(19,6)) AS DocCredit, CAST(H.DocTotalFC AS numeric(19,6)) AS DocCreditFC, CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(H.DocBalance AS numeric(19,6)) AS SuppBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS SuppBalanceFC
FROM T0330300 H
WHERE @@DocState H.SupplierID = @@SupplierID
  AND H.DocDate < '@@BeginDate'
UNION ALL
SELECT H.SupplierID AS SupplierID, CAST(0 - H.AcctPayment AS numeric(19,6)) AS DocDebit, CAST(0 - H.AcctPaymentFC AS numeric(19,6)) AS DocDebitFC, CAST(0 - H.DocTotal AS numeric(19,6)) AS DocCredit, CAST(0 - H.DocTotalFC AS numeric(19,6)) AS DocCreditFC, CAST(0 - H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(0 - H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(0 - H.DocBalance AS numeric(19,6)) AS SuppBalance, CAST(0 - H.DocBalanceFC AS numeric(19,6)) AS SuppBalanceFC
FROM T0330700 H
WHERE @@DocState H.SupplierID = @@SupplierID
  AND H.DocDate < '@@BeginDate'
UNION ALL
SELECT L.SupplierID AS SupplierID, CAST(L.ItTotal AS numeric(19,6)) AS DocDebit, CAST(L.ItTotalFC AS numeric(19,6)) AS DocDebitFC, CAST(0 AS numeric(19,6)) AS DocCredit, CAST(0 AS numeric(19,6)) AS DocCreditFC, CAST(L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(L.ItBalance AS numeric(19,6)) AS SuppBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS SuppBalanceFC
FROM T0220220 L INNER JOIN T0220200 H ON H.DocEntry = L.DocEntry
WHERE @@DocState L.SupplierID = @@SupplierID
  AND H.DocDate < '@@BeginDate'
UNION ALL
SELECT L.SupplierID AS SupplierID, CAST(0 - L.ItTotal AS numeric(19,6)) AS DocDebit, CAST(0 - L.ItTotalFC AS numeric(19,6)) AS DocDebitFC, CAST(0 AS numeric(19,6)) AS DocCredit, CAST(0 AS numeric(19,6)) AS DocCreditFC, CAST(L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(L.ItBalance AS numeric(19,6)) AS SuppBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS SuppBalanceFC
FROM T0220320 L INNER JOIN T0220300 H ON H.DocEntry = L.DocEntry
WHERE @@DocState L.SupplierID = @@SupplierID
  AND H.DocDate < '@@BeginDate'
UNION ALL
SELECT L.SupplierID AS SupplierID, CAST(0 - L.ItDebit AS numeric(19,6)) AS DocDebit, CAST(0 - L.ItDebitFC AS numeric(19,6)) AS DocDebitFC, CAST(0 - L.ItCredit AS numeric(19,6)) AS DocCredit, CAST(0 - L.ItCreditFC AS numeric(19,6)) AS DocCreditFC, CAST(0 - L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(0 - L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(L.ItBalance AS numeric(19,6)) AS SuppBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS SuppBalanceFC
FROM T0220920 L INNER JOIN T0220900 H ON H.DocEntry = L.DocEntry
WHERE @@DocState L.SupplierID = @@SupplierID
  AND H.DocDate < '@@BeginDate'
  AND L.ItCase IN (11, 12)
UNION ALL
SELECT L.SupplierID AS SupplierID, CAST(0 - L.ItDebit AS numeric(19,6)) AS DocDebit, CAST(0 - L.ItDebitFC AS numeric(19,6)) AS DocDebitFC, CAST(0 - L.ItCredit AS numeric(19,6)) AS DocCredit, CAST(0 - L.ItCreditFC AS numeric(19,6)) AS DocCreditFC, CAST(0 - L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(0 - L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(L.ItBalance AS numeric(19,6)) AS SuppBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS SuppBalanceFC
FROM T0230920 L INNER JOIN T0230900 H ON H.DocEntry = L.DocEntry
WHERE @@DocState L.SupplierID = @@SupplierID
  AND H.DocDate < '@@BeginDate'
  AND L.ItCase IN (13, 14)
UNION ALL
SELECT H.SupplierID AS SupplierID, CAST(0 AS numeric(19,6)) AS DocDebit, CAST(0 AS numeric(19,6)) AS DocDebitFC, CAST(H.OpenDlvBalance AS numeric(19,6)) AS DocCredit, CAST(ROUND(H.OpenDlvBalance / CASE WHEN H.DocRate > 0 THEN H.DocRate ELSE 1 END, 2) AS numeric(19,6)) AS DocCreditFC, CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(H.DocBalance AS numeric(19,6)) AS SuppBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS SuppBalanceFC
FROM T0330200 H
WHERE @@DocState H.SupplierID = @@SupplierID
  AND H.DocDate < '@@BeginDate'
  AND @@IncludeCG = 1 AND ISNULL(H.OpenDlvBalance, 0) > 0
  AND H.ObjType = 3302
UNION ALL
SELECT H.SupplierID AS SupplierID, CAST(0 AS numeric(19,6)) AS DocDebit, CAST(0 AS numeric(19,6)) AS DocDebitFC, CAST(0 - H.OpenDlvBalance AS numeric(19,6)) AS DocCredit, CAST(0 - ROUND(H.OpenDlvBalance / CASE WHEN H.DocRate > 0 THEN H.DocRate ELSE 1 END, 2) AS numeric(19,6)) AS DocCreditFC, CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(H.DocBalance AS numeric(19,6)) AS SuppBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS SuppBalanceFC
FROM T0330400 H
WHERE @@DocState H.SupplierID = @@SupplierID
  AND H.DocDate < '@@BeginDate'
  AND @@IncludeCG = 1 AND ISNULL(H.OpenDlvBalance, 0) > 0
) O
GROUP BY SupplierID
INSERT INTO #TPurPaymentCheck (RowID, DocStatus, DocNum, DocDate, DocSuppName, POCode, PayMethod, PayNum, DocCur, DocRate, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, SuppBalance, SuppBalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, SupplierID, BuyerID, DocAcctID, BaseType, BaseEntry, ItCase, SuppCode, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-0', H.DocStatus, H.DocNum, H.DocDate, H.DocSuppName,
       H.POCode, H.PayMethod, H.PayNum, H.DocCur, H.DocRate,
       NULLIF(CAST(H.AcctPayment AS numeric(19,6)), 0), NULLIF(CAST(H.AcctPaymentFC AS numeric(19,6)), 0), NULLIF(CAST(H.DocTotal AS numeric(19,6)), 0), NULLIF(CAST(H.DocTotalFC AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, H.JrnlMemo, H.Remark, H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate,
       H.Ratifier, H.RatifierID, H.ApproveDate, H.ObjType, H.DocEntry, 0, H.SupplierID, H.BuyerID, H.DocAcctID, 0, 0, 11, H.SuppCode, CAST(C.FormatStr AS nvarchar(40))
FROM T0330300 H
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
WHERE @@DocState H.SupplierID = @@SupplierID
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
INSERT INTO #TPurPaymentCheck (RowID, DocStatus, DocNum, DocDate, DocSuppName, POCode, PayMethod, PayNum, DocCur, DocRate, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, SuppBalance, SuppBalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, SupplierID, BuyerID, DocAcctID, BaseType, BaseEntry, ItCase, SuppCode, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-0', H.DocStatus, H.DocNum, H.DocDate, H.DocSuppName,
       H.POCode, H.PayMethod, H.PayNum, H.DocCur, H.DocRate,
       NULLIF(CAST(0 - H.AcctPayment AS numeric(19,6)), 0), NULLIF(CAST(0 - H.AcctPaymentFC AS numeric(19,6)), 0), NULLIF(CAST(0 - H.DocTotal AS numeric(19,6)), 0), NULLIF(CAST(0 - H.DocTotalFC AS numeric(19,6)), 0), NULLIF(CAST(0 - H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(0 - H.DocBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(0 - H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(0 - H.DocBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, H.JrnlMemo, H.Remark, H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate,
       H.Ratifier, H.RatifierID, H.ApproveDate, H.ObjType, H.DocEntry, 0, H.SupplierID, H.BuyerID, H.DocAcctID, 0, 0, 11, H.SuppCode, CAST(C.FormatStr AS nvarchar(40))
FROM T0330700 H
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
WHERE @@DocState H.SupplierID = @@SupplierID
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
INSERT INTO #TPurPaymentCheck (RowID, DocStatus, DocNum, DocDate, DocSuppName, POCode, PayMethod, PayNum, DocCur, DocRate, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, SuppBalance, SuppBalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, SupplierID, BuyerID, DocAcctID, BaseType, BaseEntry, ItCase, SuppCode, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-' + CAST(L.DocIt AS nvarchar(10)),
       H.DocStatus, H.DocNum, H.DocDate, SU.SuppName, L.POCode, H.PayMethod, H.BizNum, L.ItCur, L.ExchRate,
       NULLIF(CAST(L.ItTotal AS numeric(19,6)), 0), NULLIF(CAST(L.ItTotalFC AS numeric(19,6)), 0), NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, CASE WHEN ISNULL(L.ItExplanation, '') = '' THEN H.JrnlMemo ELSE L.ItExplanation END, H.Remark,
       H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate, H.Ratifier, H.RatifierID, H.ApproveDate,
       H.ObjType, L.DocEntry, L.DocIt, L.SupplierID, L.EmpID, L.ItAcctID, L.BaseType, L.BaseEntry, L.ItCase, SU.SuppCode, CAST(C.FormatStr AS nvarchar(40))
FROM T0220220 L INNER JOIN T0220200 H ON H.DocEntry = L.DocEntry
INNER JOIN T0103010 SU ON SU.SupplierID = L.SupplierID
LEFT JOIN T0100035 C ON C.CurrCode = L.ItCur
WHERE @@DocState L.SupplierID = @@SupplierID
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
INSERT INTO #TPurPaymentCheck (RowID, DocStatus, DocNum, DocDate, DocSuppName, POCode, PayMethod, PayNum, DocCur, DocRate, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, SuppBalance, SuppBalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, SupplierID, BuyerID, DocAcctID, BaseType, BaseEntry, ItCase, SuppCode, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-' + CAST(L.DocIt AS nvarchar(10)),
       H.DocStatus, H.DocNum, H.DocDate, SU.SuppName, L.POCode, H.PayMethod, H.BizNum, L.ItCur, L.ExchRate,
       NULLIF(CAST(0 - L.ItTotal AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItTotalFC AS numeric(19,6)), 0), NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, CASE WHEN ISNULL(L.ItExplanation, '') = '' THEN H.JrnlMemo ELSE L.ItExplanation END, H.Remark,
       H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate, H.Ratifier, H.RatifierID, H.ApproveDate,
       H.ObjType, L.DocEntry, L.DocIt, L.SupplierID, L.EmpID, L.ItAcctID, L.BaseType, L.BaseEntry, L.ItCase, SU.SuppCode, CAST(C.FormatStr AS nvarchar(40))
FROM T0220320 L INNER JOIN T0220300 H ON H.DocEntry = L.DocEntry
INNER JOIN T0103010 SU ON SU.SupplierID = L.SupplierID
LEFT JOIN T0100035 C ON C.CurrCode = L.ItCur
WHERE @@DocState L.SupplierID = @@SupplierID
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
INSERT INTO #TPurPaymentCheck (RowID, DocStatus, DocNum, DocDate, DocSuppName, POCode, PayMethod, PayNum, DocCur, DocRate, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, SuppBalance, SuppBalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, SupplierID, BuyerID, DocAcctID, BaseType, BaseEntry, ItCase, SuppCode, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-' + CAST(L.DocIt AS nvarchar(10)),
       H.DocStatus, H.DocNum, H.DocDate, SU.SuppName, L.POCode, CAST(NULL AS nvarchar(10)), CAST(NULL AS nvarchar(40)), L.ItCur, L.ExchRate,
       NULLIF(CAST(0 - L.ItDebit AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItDebitFC AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItCredit AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItCreditFC AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, CASE WHEN ISNULL(L.ItExplanation, '') = '' THEN H.JrnlMemo ELSE L.ItExplanation END, H.Remark,
       H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate, H.Ratifier, H.RatifierID, H.ApproveDate,
       H.ObjType, L.DocEntry, L.DocIt, L.SupplierID, L.EmpID, L.ItAcctID, L.BaseType, L.BaseEntry, L.ItCase, SU.SuppCode, CAST(C.FormatStr AS nvarchar(40))
FROM T0220920 L INNER JOIN T0220900 H ON H.DocEntry = L.DocEntry
INNER JOIN T0103010 SU ON SU.SupplierID = L.SupplierID
LEFT JOIN T0100035 C ON C.CurrCode = L.ItCur
WHERE @@DocState L.SupplierID = @@SupplierID
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
  AND L.ItCase IN (11, 12)
INSERT INTO #TPurPaymentCheck (RowID, DocStatus, DocNum, DocDate, DocSuppName, POCode, PayMethod, PayNum, DocCur, DocRate, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, SuppBalance, SuppBalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, SupplierID, BuyerID, DocAcctID, BaseType, BaseEntry, ItCase, SuppCode, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-' + CAST(L.DocIt AS nvarchar(10)),
       H.DocStatus, H.DocNum, H.DocDate, SU.SuppName, L.POCode, CAST(NULL AS nvarchar(10)), CAST(NULL AS nvarchar(40)), L.ItCur, L.ExchRate,
       NULLIF(CAST(0 - L.ItDebit AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItDebitFC AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItCredit AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItCreditFC AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, CASE WHEN ISNULL(L.ItExplanation, '') = '' THEN H.JrnlMemo ELSE L.ItExplanation END, H.Remark,
       H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate, H.Ratifier, H.RatifierID, H.ApproveDate,
       H.ObjType, L.DocEntry, L.DocIt, L.SupplierID, L.EmpID, L.ItAcctID, L.BaseType, L.BaseEntry, L.ItCase, SU.SuppCode, CAST(C.FormatStr AS nvarchar(40))
FROM T0230920 L INNER JOIN T0230900 H ON H.DocEntry = L.DocEntry
INNER JOIN T0103010 SU ON SU.SupplierID = L.SupplierID
LEFT JOIN T0100035 C ON C.CurrCode = L.ItCur
WHERE @@DocState L.SupplierID = @@SupplierID
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
  AND L.ItCase IN (13, 14)
INSERT INTO #TPurPaymentCheck (RowID, DocStatus, DocNum, DocDate, DocSuppName, POCode, PayMethod, PayNum, DocCur, DocRate, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, SuppBalance, SuppBalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, SupplierID, BuyerID, DocAcctID, BaseType, BaseEntry, ItCase, SuppCode, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-0', H.DocStatus, H.DocNum, H.DocDate, H.DocSuppName,
       H.POCode, CAST(NULL AS nvarchar(10)), CAST(NULL AS nvarchar(40)), H.DocCur, H.DocRate,
       NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(H.OpenDlvBalance AS numeric(19,6)), 0), NULLIF(CAST(ROUND(H.OpenDlvBalance / CASE WHEN H.DocRate > 0 THEN H.DocRate ELSE 1 END, 2) AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, H.JrnlMemo, H.Remark, H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate,
       H.Ratifier, H.RatifierID, H.ApproveDate, H.ObjType, H.DocEntry, 0, H.SupplierID, H.BuyerID, CAST(NULL AS int), 0, 0, 11, H.SuppCode, CAST(C.FormatStr AS nvarchar(40))
FROM T0330200 H
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
WHERE @@DocState H.SupplierID = @@SupplierID
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
  AND @@IncludeCG = 1 AND ISNULL(H.OpenDlvBalance, 0) > 0
  AND H.ObjType = 3302
INSERT INTO #TPurPaymentCheck (RowID, DocStatus, DocNum, DocDate, DocSuppName, POCode, PayMethod, PayNum, DocCur, DocRate, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, SuppBalance, SuppBalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, SupplierID, BuyerID, DocAcctID, BaseType, BaseEntry, ItCase, SuppCode, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-0', H.DocStatus, H.DocNum, H.DocDate, H.DocSuppName,
       H.POCode, CAST(NULL AS nvarchar(10)), CAST(NULL AS nvarchar(40)), H.DocCur, H.DocRate,
       NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(0 - H.OpenDlvBalance AS numeric(19,6)), 0), NULLIF(CAST(0 - ROUND(H.OpenDlvBalance / CASE WHEN H.DocRate > 0 THEN H.DocRate ELSE 1 END, 2) AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, H.JrnlMemo, H.Remark, H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate,
       H.Ratifier, H.RatifierID, H.ApproveDate, H.ObjType, H.DocEntry, 0, H.SupplierID, H.BuyerID, CAST(NULL AS int), 0, 0, 11, H.SuppCode, CAST(C.FormatStr AS nvarchar(40))
FROM T0330400 H
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
WHERE @@DocState H.SupplierID = @@SupplierID
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
  AND @@IncludeCG = 1 AND ISNULL(H.OpenDlvBalance, 0) > 0
INSERT INTO #TPurPaymentCheck (RowID, DocStatus, DocNum, DocDate, DocSuppName, POCode, PayMethod, PayNum, DocCur, DocRate, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, SuppBalance, SuppBalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, SupplierID, BuyerID, DocAcctID, BaseType, BaseEntry, ItCase, SuppCode, FormatStr)
SELECT '3313-0-0', 'CL', NULL, '@@BeginDate', SU.SuppName, NULL, NULL, NULL, SU.DocCur, 1,
       NULLIF(I.DocDebit, 0), NULLIF(I.DocDebitFC, 0), NULLIF(I.DocCredit, 0), NULLIF(I.DocCreditFC, 0), NULLIF(I.DocBalance, 0), NULLIF(I.DocBalanceFC, 0), NULLIF(I.SuppBalance, 0), NULLIF(I.SuppBalanceFC, 0),
       0, '期初余额', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 3313, 0, 0, I.SupplierID, NULL, NULL, 0, 0, 11, SU.SuppCode, CAST(C.FormatStr AS nvarchar(40))
FROM #TInnerPaymentInit I
INNER JOIN T0103010 SU ON SU.SupplierID = I.SupplierID
LEFT JOIN T0100035 C ON C.CurrCode = SU.DocCur
IF OBJECT_ID('tempdb..#TInnerPaymentInit') IS NOT NULL DROP TABLE #TInnerPaymentInit
