-- rights: 8139
-- reads: T0100035, T0108010, T0220900, T0220920, T0230200, T0230220, T0230300, T0230320, T0230900, T0230920, T0810200, T0810300, T0810400, T0810700, T0811300
-- The customer statement (客户对账单): the statement rows of one customer
-- and date range in #TSalGatheringCheck, read by QX_SAlGatheringCheck.
-- Placeholders: @@CustomerID (a whole number), @@BeginDate and @@EndDate
-- (ISO dates), @@IncludeCG (1: open deliveries and returns count) and
-- @@DocState ("H.DocStatus <> 'CG' AND", empty when drafts count).
-- The opening sums are the union (UNION ALL: two equal rows of different
-- documents both count) of the earlier rows O1-O9, grouped by customer into
-- #TInnerGatheringInit; the statement rows are the range's rows S1-S8 and
-- the opening row (ObjType 8113, no approval date, the begin date). Each
-- row's RowID is its type, entry and line: unique per statement. A rate
-- that is not above 0 counts as 1. Zero amounts are stored as NULL (empty
-- cells), each row as it is written (NULLIF), not by a pass of its own.
-- Each row carries the customer's code from the customer file and the
-- display format (FormatStr) of its currency, joined as the row is written,
-- so the read of the table joins nothing.
IF OBJECT_ID('tempdb..#TSalGatheringCheck') IS NOT NULL DROP TABLE #TSalGatheringCheck
IF OBJECT_ID('tempdb..#TInnerGatheringInit') IS NOT NULL DROP TABLE #TInnerGatheringInit
CREATE TABLE #TSalGatheringCheck (RowID nvarchar(60) NULL, DocStatus nvarchar(2) NULL, DocNum nvarchar(40) NULL,
    DocDate datetime NULL, DocCustName nvarchar(100) NULL, SOCode nvarchar(10) NULL, OGCode nvarchar(10) NULL,
    PayMethod nvarchar(10) NULL, PayNum nvarchar(40) NULL, DocCur nvarchar(10) NULL, DocRate numeric(19,6) NULL,
    DocDebit numeric(19,6) NULL, DocDebitFC numeric(19,6) NULL, DocCredit numeric(19,6) NULL, DocCreditFC numeric(19,6) NULL,
    DocBalance numeric(19,6) NULL, DocBalanceFC numeric(19,6) NULL, CustBalance numeric(19,6) NULL,
    CustBalanceFC numeric(19,6) NULL, JrnlID int NULL, ItExplanation nvarchar(200) NULL, Remark nvarchar(500) NULL,
    Maker nvarchar(50) NULL, MakerID nvarchar(38) NULL, MakeDate datetime NULL, Modifier nvarchar(50) NULL,
    ModifierID nvarchar(38) NULL, ModifiyDate datetime NULL, Ratifier nvarchar(50) NULL, RatifierID nvarchar(38) NULL,
    ApproveDate datetime NULL, ObjType int NULL, DocEntry int NULL, DocIt int NULL, CustomerID int NULL, SpID int NULL,
    DocAcctID int NULL, BaseType int NULL, BaseEntry int NULL, ItCase int NULL, CustCode nvarchar(20) NULL, FormatStr nvarchar(40) NULL)
CREATE TABLE #TInnerGatheringInit (CustomerID int NULL, DocDebit numeric(19,6) NULL, DocDebitFC numeric(19,6) NULL,
    DocCredit numeric(19,6) NULL, DocCreditFC numeric(19,6) NULL, DocBalance numeric(19,6) NULL,
    DocBalanceFC numeric(19,6) NULL, CustBalance numeric(19,6) NULL, CustBalanceFC numeric(19,6) NULL)
INSERT INTO #TInnerGatheringInit (CustomerID, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, CustBalance, CustBalanceFC)
SELECT CustomerID, SUM(DocDebit), SUM(DocDebitFC), SUM(DocCredit), SUM(DocCreditFC), SUM(DocBalance), SUM(DocBalanceFC), SUM(CustBalance), SUM(CustBalanceFC)
FROM (
SELECT H.CustomerID AS CustomerID, CAST(H.DocTotal AS numeric(19,6)) AS DocDebit, CAST(H.DocTotalFC AS numeric(19,6)) AS DocDebitFC, CAST(0 AS numeric(19,6)) AS DocCredit, CAST(0 AS numeric(19,6)) AS DocCreditFC, CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(H.DocBalance AS numeric(19,6)) AS CustBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS CustBalanceFC
FROM T0811300 H
WHERE @@DocState H.CustomerID = @@CustomerID
UNION ALL
SELECT H.CustomerID AS CustomerID, CAST(H.DocTotal AS numeric(19,6)) AS DocDebit, CAST(H.DocTotalFC AS numeric(19,6)) AS DocDebitFC, CAST(H.AcctGathering AS numeric(19,6)) AS DocCredit, CAST(H.AcctGatheringFC AS numeric(19,6)) AS DocCreditFC, CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(H.DocBalance AS numeric(19,6)) AS CustBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS CustBalanceFC
FROM T0810300 H
WHERE @@DocState H.CustomerID = @@CustomerID
  AND H.DocDate < '@@BeginDate'
UNION ALL
SELECT H.CustomerID AS CustomerID, CAST(0 - H.DocTotal AS numeric(19,6)) AS DocDebit, CAST(0 - H.DocTotalFC AS numeric(19,6)) AS DocDebitFC, CAST(0 - H.AcctGathering AS numeric(19,6)) AS DocCredit, CAST(0 - H.AcctGatheringFC AS numeric(19,6)) AS DocCreditFC, CAST(0 - H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(0 - H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(0 - H.DocBalance AS numeric(19,6)) AS CustBalance, CAST(0 - H.DocBalanceFC AS numeric(19,6)) AS CustBalanceFC
FROM T0810700 H
WHERE @@DocState H.CustomerID = @@CustomerID
  AND H.DocDate < '@@BeginDate'
UNION ALL
SELECT L.CustomerID AS CustomerID, CAST(0 AS numeric(19,6)) AS DocDebit, CAST(0 AS numeric(19,6)) AS DocDebitFC, CAST(L.ItTotal AS numeric(19,6)) AS DocCredit, CAST(L.ItTotalFC AS numeric(19,6)) AS DocCreditFC, CAST(L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(L.ItBalance AS numeric(19,6)) AS CustBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS CustBalanceFC
FROM T0230220 L INNER JOIN T0230200 H ON H.DocEntry = L.DocEntry
WHERE @@DocState L.CustomerID = @@CustomerID
  AND H.DocDate < '@@BeginDate'
UNION ALL
SELECT L.CustomerID AS CustomerID, CAST(0 AS numeric(19,6)) AS DocDebit, CAST(0 AS numeric(19,6)) AS DocDebitFC, CAST(0 - L.ItTotal AS numeric(19,6)) AS DocCredit, CAST(0 - L.ItTotalFC AS numeric(19,6)) AS DocCreditFC, CAST(L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(L.ItBalance AS numeric(19,6)) AS CustBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS CustBalanceFC
FROM T0230320 L INNER JOIN T0230300 H ON H.DocEntry = L.DocEntry
WHERE @@DocState L.CustomerID = @@CustomerID
  AND H.DocDate < '@@BeginDate'
UNION ALL
SELECT L.CustomerID AS CustomerID, CAST(0 - L.ItDebit AS numeric(19,6)) AS DocDebit, CAST(0 - L.ItDebitFC AS numeric(19,6)) AS DocDebitFC, CAST(0 - L.ItCredit AS numeric(19,6)) AS DocCredit, CAST(0 - L.ItCreditFC AS numeric(19,6)) AS DocCreditFC, CAST(0 - L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(0 - L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(L.ItBalance AS numeric(19,6)) AS CustBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS CustBalanceFC
FROM T0220920 L INNER JOIN T0220900 H ON H.DocEntry = L.DocEntry
WHERE @@DocState L.CustomerID = @@CustomerID
  AND H.DocDate < '@@BeginDate'
  AND L.ItCase IN (13, 14)
UNION ALL
SELECT L.CustomerID AS CustomerID, CAST(0 - L.ItDebit AS numeric(19,6)) AS DocDebit, CAST(0 - L.ItDebitFC AS numeric(19,6)) AS DocDebitFC, CAST(0 - L.ItCredit AS numeric(19,6)) AS DocCredit, CAST(0 - L.ItCreditFC AS numeric(19,6)) AS DocCreditFC, CAST(0 - L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(0 - L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(L.ItBalance AS numeric(19,6)) AS CustBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS CustBalanceFC
FROM T0230920 L INNER JOIN T0230900 H ON H.DocEntry = L.DocEntry
WHERE @@DocState L.CustomerID = @@CustomerID
  AND H.DocDate < '@@BeginDate'
  AND L.ItCase IN (11, 12)
UNION ALL
SELECT H.CustomerID AS CustomerID, CAST(H.OpenDlvBalance AS numeric(19,6)) AS DocDebit, CAST(ROUND(H.OpenDlvBalance / CASE WHEN H.DocRate > 0 THEN H.DocRate ELSE 1 END, 2) AS numeric(19,6)) AS DocDebitFC, CAST(0 AS numeric(19,6)) AS DocCredit, CAST(0 AS numeric(19,6)) AS DocCreditFC, CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(H.DocBalance AS numeric(19,6)) AS CustBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS CustBalanceFC
FROM T0810200 H
WHERE @@DocState H.CustomerID = @@CustomerID
  AND H.DocDate < '@@BeginDate'
  AND @@IncludeCG = 1 AND ISNULL(H.OpenDlvBalance, 0) > 0
  AND H.ObjType = 8102
UNION ALL
SELECT H.CustomerID AS CustomerID, CAST(0 - H.OpenDlvBalance AS numeric(19,6)) AS DocDebit, CAST(0 - ROUND(H.OpenDlvBalance / CASE WHEN H.DocRate > 0 THEN H.DocRate ELSE 1 END, 2) AS numeric(19,6)) AS DocDebitFC, CAST(0 AS numeric(19,6)) AS DocCredit, CAST(0 AS numeric(19,6)) AS DocCreditFC, CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(H.DocBalance AS numeric(19,6)) AS CustBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS CustBalanceFC
FROM T0810400 H
WHERE @@DocState H.CustomerID = @@CustomerID
  AND H.DocDate < '@@BeginDate'
  AND @@IncludeCG = 1 AND ISNULL(H.OpenDlvBalance, 0) > 0
) O
GROUP BY CustomerID
INSERT INTO #TSalGatheringCheck (RowID, DocStatus, DocNum, DocDate, DocCustName, SOCode, OGCode, PayMethod, PayNum, DocCur, DocRate, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, CustBalance, CustBalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, CustomerID, SpID, DocAcctID, BaseType, BaseEntry, ItCase, CustCode, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-0', H.DocStatus, H.DocNum, H.DocDate, H.DocCustName,
       H.SOCode, H.OGCode, H.PayMethod, H.PayNum, H.DocCur, H.DocRate,
       NULLIF(CAST(H.DocTotal AS numeric(19,6)), 0), NULLIF(CAST(H.DocTotalFC AS numeric(19,6)), 0), NULLIF(CAST(H.AcctGathering AS numeric(19,6)), 0), NULLIF(CAST(H.AcctGatheringFC AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, H.JrnlMemo, H.Remark, H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate,
       H.Ratifier, H.RatifierID, H.ApproveDate, H.ObjType, H.DocEntry, 0, H.CustomerID, H.SpID, H.DocAcctID, 0, 0, 11, CU.CustCode, CAST(C.FormatStr AS nvarchar(40))
FROM T0810300 H
LEFT JOIN T0108010 CU ON CU.CustomerID = H.CustomerID
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
WHERE @@DocState H.CustomerID = @@CustomerID
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
INSERT INTO #TSalGatheringCheck (RowID, DocStatus, DocNum, DocDate, DocCustName, SOCode, OGCode, PayMethod, PayNum, DocCur, DocRate, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, CustBalance, CustBalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, CustomerID, SpID, DocAcctID, BaseType, BaseEntry, ItCase, CustCode, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-0', H.DocStatus, H.DocNum, H.DocDate, H.DocCustName,
       H.SOCode, H.OGCode, H.PayMethod, H.PayNum, H.DocCur, H.DocRate,
       NULLIF(CAST(0 - H.DocTotal AS numeric(19,6)), 0), NULLIF(CAST(0 - H.DocTotalFC AS numeric(19,6)), 0), NULLIF(CAST(0 - H.AcctGathering AS numeric(19,6)), 0), NULLIF(CAST(0 - H.AcctGatheringFC AS numeric(19,6)), 0), NULLIF(CAST(0 - H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(0 - H.DocBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(0 - H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(0 - H.DocBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, H.JrnlMemo, H.Remark, H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate,
       H.Ratifier, H.RatifierID, H.ApproveDate, H.ObjType, H.DocEntry, 0, H.CustomerID, H.SpID, H.DocAcctID, 0, 0, 11, CU.CustCode, CAST(C.FormatStr AS nvarchar(40))
FROM T0810700 H
LEFT JOIN T0108010 CU ON CU.CustomerID = H.CustomerID
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
WHERE @@DocState H.CustomerID = @@CustomerID
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
INSERT INTO #TSalGatheringCheck (RowID, DocStatus, DocNum, DocDate, DocCustName, SOCode, OGCode, PayMethod, PayNum, DocCur, DocRate, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, CustBalance, CustBalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, CustomerID, SpID, DocAcctID, BaseType, BaseEntry, ItCase, CustCode, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-' + CAST(L.DocIt AS nvarchar(10)),
       H.DocStatus, H.DocNum, H.DocDate, CU.CustName, L.SOCode, L.OGCode, H.PayMethod, H.BizNum, L.ItCur, L.ExchRate,
       NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(L.ItTotal AS numeric(19,6)), 0), NULLIF(CAST(L.ItTotalFC AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, CASE WHEN ISNULL(L.ItExplanation, '') = '' THEN H.JrnlMemo ELSE L.ItExplanation END, H.Remark,
       H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate, H.Ratifier, H.RatifierID, H.ApproveDate,
       H.ObjType, L.DocEntry, L.DocIt, L.CustomerID, L.EmpID, L.ItAcctID, L.BaseType, L.BaseEntry, L.ItCase, CU.CustCode, CAST(C.FormatStr AS nvarchar(40))
FROM T0230220 L INNER JOIN T0230200 H ON H.DocEntry = L.DocEntry
INNER JOIN T0108010 CU ON CU.CustomerID = L.CustomerID
LEFT JOIN T0100035 C ON C.CurrCode = L.ItCur
WHERE @@DocState L.CustomerID = @@CustomerID
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
INSERT INTO #TSalGatheringCheck (RowID, DocStatus, DocNum, DocDate, DocCustName, SOCode, OGCode, PayMethod, PayNum, DocCur, DocRate, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, CustBalance, CustBalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, CustomerID, SpID, DocAcctID, BaseType, BaseEntry, ItCase, CustCode, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-' + CAST(L.DocIt AS nvarchar(10)),
       H.DocStatus, H.DocNum, H.DocDate, CU.CustName, L.SOCode, L.OGCode, H.PayMethod, H.BizNum, L.ItCur, L.ExchRate,
       NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItTotal AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItTotalFC AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, CASE WHEN ISNULL(L.ItExplanation, '') = '' THEN H.JrnlMemo ELSE L.ItExplanation END, H.Remark,
       H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate, H.Ratifier, H.RatifierID, H.ApproveDate,
       H.ObjType, L.DocEntry, L.DocIt, L.CustomerID, L.EmpID, L.ItAcctID, L.BaseType, L.BaseEntry, L.ItCase, CU.CustCode, CAST(C.FormatStr AS nvarchar(40))
FROM T0230320 L INNER JOIN T0230300 H ON H.DocEntry = L.DocEntry
INNER JOIN T0108010 CU ON CU.CustomerID = L.CustomerID
LEFT JOIN T0100035 C ON C.CurrCode = L.ItCur
WHERE @@DocState L.CustomerID = @@CustomerID
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
INSERT INTO #TSalGatheringCheck (RowID, DocStatus, DocNum, DocDate, DocCustName, SOCode, OGCode, PayMethod, PayNum, DocCur, DocRate, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, CustBalance, CustBalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, CustomerID, SpID, DocAcctID, BaseType, BaseEntry, ItCase, CustCode, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-' + CAST(L.DocIt AS nvarchar(10)),
       H.DocStatus, H.DocNum, H.DocDate, CU.CustName, L.SOCode, L.OGCode, CAST(NULL AS nvarchar(10)), CAST(NULL AS nvarchar(40)), L.ItCur, L.ExchRate,
       NULLIF(CAST(0 - L.ItDebit AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItDebitFC AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItCredit AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItCreditFC AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, CASE WHEN ISNULL(L.ItExplanation, '') = '' THEN H.JrnlMemo ELSE L.ItExplanation END, H.Remark,
       H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate, H.Ratifier, H.RatifierID, H.ApproveDate,
       H.ObjType, L.DocEntry, L.DocIt, L.CustomerID, L.EmpID, L.ItAcctID, L.BaseType, L.BaseEntry, L.ItCase, CU.CustCode, CAST(C.FormatStr AS nvarchar(40))
FROM T0220920 L INNER JOIN T0220900 H ON H.DocEntry = L.DocEntry
INNER JOIN T0108010 CU ON CU.CustomerID = L.CustomerID
LEFT JOIN T0100035 C ON C.CurrCode = L.ItCur
WHERE @@DocState L.CustomerID = @@CustomerID
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
  AND L.ItCase IN (13, 14)
INSERT INTO #TSalGatheringCheck (RowID, DocStatus, DocNum, DocDate, DocCustName, SOCode, OGCode, PayMethod, PayNum, DocCur, DocRate, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, CustBalance, CustBalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, CustomerID, SpID, DocAcctID, BaseType, BaseEntry, ItCase, CustCode, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-' + CAST(L.DocIt AS nvarchar(10)),
       H.DocStatus, H.DocNum, H.DocDate, CU.CustName, L.SOCode, L.OGCode, CAST(NULL AS nvarchar(10)), CAST(NULL AS nvarchar(40)), L.ItCur, L.ExchRate,
       NULLIF(CAST(0 - L.ItDebit AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItDebitFC AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItCredit AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItCreditFC AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, CASE WHEN ISNULL(L.ItExplanation, '') = '' THEN H.JrnlMemo ELSE L.ItExplanation END, H.Remark,
       H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate, H.Ratifier, H.RatifierID, H.ApproveDate,
       H.ObjType, L.DocEntry, L.DocIt, L.CustomerID, L.EmpID, L.ItAcctID, L.BaseType, L.BaseEntry, L.ItCase, CU.CustCode, CAST(C.FormatStr AS nvarchar(40))
FROM T0230920 L INNER JOIN T0230900 H ON H.DocEntry = L.DocEntry
INNER JOIN T0108010 CU ON CU.CustomerID = L.CustomerID
LEFT JOIN T0100035 C ON C.CurrCode = L.ItCur
WHERE @@DocState L.CustomerID = @@CustomerID
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
  AND L.ItCase IN (11, 12)
INSERT INTO #TSalGatheringCheck (RowID, DocStatus, DocNum, DocDate, DocCustName, SOCode, OGCode, PayMethod, PayNum, DocCur, DocRate, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, CustBalance, CustBalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, CustomerID, SpID, DocAcctID, BaseType, BaseEntry, ItCase, CustCode, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-0', H.DocStatus, H.DocNum, H.DocDate, H.DocCustName,
       H.SOCode, H.OGCode, CAST(NULL AS nvarchar(10)), CAST(NULL AS nvarchar(40)), H.DocCur, H.DocRate,
       NULLIF(CAST(H.OpenDlvBalance AS numeric(19,6)), 0), NULLIF(CAST(ROUND(H.OpenDlvBalance / CASE WHEN H.DocRate > 0 THEN H.DocRate ELSE 1 END, 2) AS numeric(19,6)), 0), NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, H.JrnlMemo, H.Remark, H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate,
       H.Ratifier, H.RatifierID, H.ApproveDate, H.ObjType, H.DocEntry, 0, H.CustomerID, H.SpID, CAST(NULL AS int), 0, 0, 11, CU.CustCode, CAST(C.FormatStr AS nvarchar(40))
FROM T0810200 H
LEFT JOIN T0108010 CU ON CU.CustomerID = H.CustomerID
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
WHERE @@DocState H.CustomerID = @@CustomerID
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
  AND @@IncludeCG = 1 AND ISNULL(H.OpenDlvBalance, 0) > 0
  AND H.ObjType = 8102
INSERT INTO #TSalGatheringCheck (RowID, DocStatus, DocNum, DocDate, DocCustName, SOCode, OGCode, PayMethod, PayNum, DocCur, DocRate, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, CustBalance, CustBalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, CustomerID, SpID, DocAcctID, BaseType, BaseEntry, ItCase, CustCode, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-0', H.DocStatus, H.DocNum, H.DocDate, H.DocCustName,
       H.SOCode, H.OGCode, CAST(NULL AS nvarchar(10)), CAST(NULL AS nvarchar(40)), H.DocCur, H.DocRate,
       NULLIF(CAST(0 - H.OpenDlvBalance AS numeric(19,6)), 0), NULLIF(CAST(0 - ROUND(H.OpenDlvBalance / CASE WHEN H.DocRate > 0 THEN H.DocRate ELSE 1 END, 2) AS numeric(19,6)), 0), NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, H.JrnlMemo, H.Remark, H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate,
       H.Ratifier, H.RatifierID, H.ApproveDate, H.ObjType, H.DocEntry, 0, H.CustomerID, H.SpID, CAST(NULL AS int), 0, 0, 11, CU.CustCode, CAST(C.FormatStr AS nvarchar(40))
FROM T0810400 H
LEFT JOIN T0108010 CU ON CU.CustomerID = H.CustomerID
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
WHERE @@DocState H.CustomerID = @@CustomerID
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
  AND @@IncludeCG = 1 AND ISNULL(H.OpenDlvBalance, 0) > 0
INSERT INTO #TSalGatheringCheck (RowID, DocStatus, DocNum, DocDate, DocCustName, SOCode, OGCode, PayMethod, PayNum, DocCur, DocRate, DocDebit, DocDebitFC, DocCredit, DocCreditFC, DocBalance, DocBalanceFC, CustBalance, CustBalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, CustomerID, SpID, DocAcctID, BaseType, BaseEntry, ItCase, CustCode, FormatStr)
SELECT '8113-0-0', 'CL', NULL, '@@BeginDate', CU.CustName, NULL, NULL, NULL, NULL, CU.DocCur, 1,
       NULLIF(I.DocDebit, 0), NULLIF(I.DocDebitFC, 0), NULLIF(I.DocCredit, 0), NULLIF(I.DocCreditFC, 0), NULLIF(I.DocBalance, 0), NULLIF(I.DocBalanceFC, 0), NULLIF(I.CustBalance, 0), NULLIF(I.CustBalanceFC, 0),
       0, '期初余额', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 8113, 0, 0, I.CustomerID, NULL, NULL, 0, 0, 11, CU.CustCode, CAST(C.FormatStr AS nvarchar(40))
FROM #TInnerGatheringInit I
INNER JOIN T0108010 CU ON CU.CustomerID = I.CustomerID
LEFT JOIN T0100035 C ON C.CurrCode = CU.DocCur
IF OBJECT_ID('tempdb..#TInnerGatheringInit') IS NOT NULL DROP TABLE #TInnerGatheringInit
