-- rights: {Rights}
-- reads: {Reads}
-- A partner's statement (customer or supplier): the statement rows of one
-- partner and date range in #{StatementTable}, read by the form's provider.
-- One text for both sides: the braced names are filled first from the
-- side's fixed table in code (TStatementForm::Kind::dataNames), then the
-- placeholders @@{PartyID} (a whole number), @@BeginDate and @@EndDate
-- (ISO dates), @@IncludeCG (1: open deliveries or receipts and their
-- returns count) and @@DocState (empty: cancelled documents count too, else
-- "H.DocStatus <> 'CG' AND").
-- The opening row sums the debits, credits and balances (cancelled
-- documents both count) of the earlier rows O1-O8 (opening documents of any
-- date; the write-off lines of both tables in one arm, each line with its
-- header's state and date), grouped by partner into #{OpeningSumTable};
-- the statement rows are the range's rows S1-S8 and the opening row
-- (ObjType {OpeningType}, no approval date, the begin date).
-- The side's own amounts (document totals, open deliveries) go to Doc{Own},
-- its settlements (the amounts settled on an invoice, receipts or
-- payments) to Doc{Other}: a customer's invoice is a debit, a supplier's a
-- credit. The running balance's sign is the form's (Kind::creditBalance).
-- Each row carries the partner's code and the display format (FormatStr) of
-- its currency, joined as the row is written, so the read of the table
-- joins nothing. Header rows take the code from the partner file (sales:
-- HeadCode and its join HeadPartyJoin) or from the document (purchase).
IF OBJECT_ID('tempdb..#{StatementTable}') IS NOT NULL DROP TABLE #{StatementTable}
IF OBJECT_ID('tempdb..#{OpeningSumTable}') IS NOT NULL DROP TABLE #{OpeningSumTable}
CREATE TABLE #{StatementTable} (RowID nvarchar(60) NULL, DocStatus nvarchar(2) NULL, DocNum nvarchar(40) NULL,
    DocDate datetime NULL, Doc{Party}Name nvarchar(100) NULL, {OrderColumns},
    PayMethod nvarchar(10) NULL, PayNum nvarchar(40) NULL, DocCur nvarchar(10) NULL, DocRate numeric(19,6) NULL,
    DocDebit numeric(19,6) NULL, DocDebitFC numeric(19,6) NULL, DocCredit numeric(19,6) NULL, DocCreditFC numeric(19,6) NULL,
    DocBalance numeric(19,6) NULL, DocBalanceFC numeric(19,6) NULL, {Party}Balance numeric(19,6) NULL,
    {Party}BalanceFC numeric(19,6) NULL, JrnlID int NULL, ItExplanation nvarchar(200) NULL, Remark nvarchar(500) NULL,
    Maker nvarchar(50) NULL, MakerID nvarchar(38) NULL, MakeDate datetime NULL, Modifier nvarchar(50) NULL,
    ModifierID nvarchar(38) NULL, ModifiyDate datetime NULL, Ratifier nvarchar(50) NULL, RatifierID nvarchar(38) NULL,
    ApproveDate datetime NULL, ObjType int NULL, DocEntry int NULL, DocIt int NULL, {PartyID} int NULL, {AgentID} int NULL,
    DocAcctID int NULL, BaseType int NULL, BaseEntry int NULL, ItCase int NULL, {Party}Code nvarchar(20) NULL, FormatStr nvarchar(40) NULL)
CREATE TABLE #{OpeningSumTable} ({PartyID} int NULL, DocDebit numeric(19,6) NULL, DocDebitFC numeric(19,6) NULL,
    DocCredit numeric(19,6) NULL, DocCreditFC numeric(19,6) NULL, DocBalance numeric(19,6) NULL,
    DocBalanceFC numeric(19,6) NULL, {Party}Balance numeric(19,6) NULL, {Party}BalanceFC numeric(19,6) NULL)
INSERT INTO #{OpeningSumTable} ({PartyID}, Doc{Own}, Doc{Own}FC, Doc{Other}, Doc{Other}FC, DocBalance, DocBalanceFC, {Party}Balance, {Party}BalanceFC)
SELECT {PartyID}, SUM(Doc{Own}), SUM(Doc{Own}FC), SUM(Doc{Other}), SUM(Doc{Other}FC), SUM(DocBalance), SUM(DocBalanceFC), SUM({Party}Balance), SUM({Party}BalanceFC)
FROM (
SELECT H.{PartyID} AS {PartyID}, CAST(H.DocTotal AS numeric(19,6)) AS Doc{Own}, CAST(H.DocTotalFC AS numeric(19,6)) AS Doc{Own}FC, CAST(0 AS numeric(19,6)) AS Doc{Other}, CAST(0 AS numeric(19,6)) AS Doc{Other}FC, CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(H.DocBalance AS numeric(19,6)) AS {Party}Balance, CAST(H.DocBalanceFC AS numeric(19,6)) AS {Party}BalanceFC
FROM {OpeningTable} H
WHERE @@DocState H.{PartyID} = @@{PartyID}
UNION ALL
SELECT H.{PartyID} AS {PartyID}, CAST(H.DocTotal AS numeric(19,6)) AS Doc{Own}, CAST(H.DocTotalFC AS numeric(19,6)) AS Doc{Own}FC, CAST(H.{Settled} AS numeric(19,6)) AS Doc{Other}, CAST(H.{Settled}FC AS numeric(19,6)) AS Doc{Other}FC, CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(H.DocBalance AS numeric(19,6)) AS {Party}Balance, CAST(H.DocBalanceFC AS numeric(19,6)) AS {Party}BalanceFC
FROM {InvoiceTable} H
WHERE @@DocState H.{PartyID} = @@{PartyID}
  AND H.DocDate < '@@BeginDate'
UNION ALL
SELECT H.{PartyID} AS {PartyID}, CAST(0 - H.DocTotal AS numeric(19,6)) AS Doc{Own}, CAST(0 - H.DocTotalFC AS numeric(19,6)) AS Doc{Own}FC, CAST(0 - H.{Settled} AS numeric(19,6)) AS Doc{Other}, CAST(0 - H.{Settled}FC AS numeric(19,6)) AS Doc{Other}FC, CAST(0 - H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(0 - H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(0 - H.DocBalance AS numeric(19,6)) AS {Party}Balance, CAST(0 - H.DocBalanceFC AS numeric(19,6)) AS {Party}BalanceFC
FROM {CreditTable} H
WHERE @@DocState H.{PartyID} = @@{PartyID}
  AND H.DocDate < '@@BeginDate'
UNION ALL
SELECT L.{PartyID} AS {PartyID}, CAST(0 AS numeric(19,6)) AS Doc{Own}, CAST(0 AS numeric(19,6)) AS Doc{Own}FC, CAST(L.ItTotal AS numeric(19,6)) AS Doc{Other}, CAST(L.ItTotalFC AS numeric(19,6)) AS Doc{Other}FC, CAST(L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(L.ItBalance AS numeric(19,6)) AS {Party}Balance, CAST(L.ItBalanceFC AS numeric(19,6)) AS {Party}BalanceFC
FROM {SettleLineTable} L INNER JOIN {SettleTable} H ON H.DocEntry = L.DocEntry
WHERE @@DocState L.{PartyID} = @@{PartyID}
  AND H.DocDate < '@@BeginDate'
UNION ALL
SELECT L.{PartyID} AS {PartyID}, CAST(0 AS numeric(19,6)) AS Doc{Own}, CAST(0 AS numeric(19,6)) AS Doc{Own}FC, CAST(0 - L.ItTotal AS numeric(19,6)) AS Doc{Other}, CAST(0 - L.ItTotalFC AS numeric(19,6)) AS Doc{Other}FC, CAST(L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(L.ItBalance AS numeric(19,6)) AS {Party}Balance, CAST(L.ItBalanceFC AS numeric(19,6)) AS {Party}BalanceFC
FROM {RefundLineTable} L INNER JOIN {RefundTable} H ON H.DocEntry = L.DocEntry
WHERE @@DocState L.{PartyID} = @@{PartyID}
  AND H.DocDate < '@@BeginDate'
UNION ALL
SELECT H.{PartyID} AS {PartyID}, CAST(0 - H.It{Own} AS numeric(19,6)) AS Doc{Own}, CAST(0 - H.It{Own}FC AS numeric(19,6)) AS Doc{Own}FC, CAST(0 - H.It{Other} AS numeric(19,6)) AS Doc{Other}, CAST(0 - H.It{Other}FC AS numeric(19,6)) AS Doc{Other}FC, CAST(0 - H.ItBalance AS numeric(19,6)) AS DocBalance, CAST(0 - H.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(H.ItBalance AS numeric(19,6)) AS {Party}Balance, CAST(H.ItBalanceFC AS numeric(19,6)) AS {Party}BalanceFC
FROM (SELECT L.{PartyID}, H.DocStatus, H.DocDate, L.It{Own}, L.It{Own}FC, L.It{Other}, L.It{Other}FC, L.ItBalance, L.ItBalanceFC
      FROM T0220920 L INNER JOIN T0220900 H ON H.DocEntry = L.DocEntry WHERE L.ItCase IN ({PaymentLineCases})
      UNION ALL
      SELECT L.{PartyID}, H.DocStatus, H.DocDate, L.It{Own}, L.It{Own}FC, L.It{Other}, L.It{Other}FC, L.ItBalance, L.ItBalanceFC
      FROM T0230920 L INNER JOIN T0230900 H ON H.DocEntry = L.DocEntry WHERE L.ItCase IN ({GatheringLineCases})) H
WHERE @@DocState H.{PartyID} = @@{PartyID}
  AND H.DocDate < '@@BeginDate'
UNION ALL
SELECT H.{PartyID} AS {PartyID}, CAST(H.OpenDlvBalance AS numeric(19,6)) AS Doc{Own}, CAST(ROUND(H.OpenDlvBalance / CASE WHEN H.DocRate > 0 THEN H.DocRate ELSE 1 END, 2) AS numeric(19,6)) AS Doc{Own}FC, CAST(0 AS numeric(19,6)) AS Doc{Other}, CAST(0 AS numeric(19,6)) AS Doc{Other}FC, CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(H.DocBalance AS numeric(19,6)) AS {Party}Balance, CAST(H.DocBalanceFC AS numeric(19,6)) AS {Party}BalanceFC
FROM {DeliveryTable} H
WHERE @@DocState H.{PartyID} = @@{PartyID}
  AND H.DocDate < '@@BeginDate'
  AND @@IncludeCG = 1 AND ISNULL(H.OpenDlvBalance, 0) > 0
  AND H.ObjType = {DeliveryType}
UNION ALL
SELECT H.{PartyID} AS {PartyID}, CAST(0 - H.OpenDlvBalance AS numeric(19,6)) AS Doc{Own}, CAST(0 - ROUND(H.OpenDlvBalance / CASE WHEN H.DocRate > 0 THEN H.DocRate ELSE 1 END, 2) AS numeric(19,6)) AS Doc{Own}FC, CAST(0 AS numeric(19,6)) AS Doc{Other}, CAST(0 AS numeric(19,6)) AS Doc{Other}FC, CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC, CAST(H.DocBalance AS numeric(19,6)) AS {Party}Balance, CAST(H.DocBalanceFC AS numeric(19,6)) AS {Party}BalanceFC
FROM {ReturnTable} H
WHERE @@DocState H.{PartyID} = @@{PartyID}
  AND H.DocDate < '@@BeginDate'
  AND @@IncludeCG = 1 AND ISNULL(H.OpenDlvBalance, 0) > 0
) O
GROUP BY {PartyID}
INSERT INTO #{StatementTable} (RowID, DocStatus, DocNum, DocDate, Doc{Party}Name, {OrderFields}, PayMethod, PayNum, DocCur, DocRate, Doc{Own}, Doc{Own}FC, Doc{Other}, Doc{Other}FC, DocBalance, DocBalanceFC, {Party}Balance, {Party}BalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, {PartyID}, {AgentID}, DocAcctID, BaseType, BaseEntry, ItCase, {Party}Code, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-0', H.DocStatus, H.DocNum, H.DocDate, H.Doc{Party}Name,
       {HeadOrders}, H.PayMethod, H.PayNum, H.DocCur, H.DocRate,
       NULLIF(CAST(H.DocTotal AS numeric(19,6)), 0), NULLIF(CAST(H.DocTotalFC AS numeric(19,6)), 0), NULLIF(CAST(H.{Settled} AS numeric(19,6)), 0), NULLIF(CAST(H.{Settled}FC AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, H.JrnlMemo, H.Remark, H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate,
       H.Ratifier, H.RatifierID, H.ApproveDate, H.ObjType, H.DocEntry, 0, H.{PartyID}, H.{AgentID}, H.DocAcctID, 0, 0, 11, {HeadCode}, CAST(C.FormatStr AS nvarchar(40))
FROM {InvoiceTable} H
{HeadPartyJoin}LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
WHERE @@DocState H.{PartyID} = @@{PartyID}
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
INSERT INTO #{StatementTable} (RowID, DocStatus, DocNum, DocDate, Doc{Party}Name, {OrderFields}, PayMethod, PayNum, DocCur, DocRate, Doc{Own}, Doc{Own}FC, Doc{Other}, Doc{Other}FC, DocBalance, DocBalanceFC, {Party}Balance, {Party}BalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, {PartyID}, {AgentID}, DocAcctID, BaseType, BaseEntry, ItCase, {Party}Code, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-0', H.DocStatus, H.DocNum, H.DocDate, H.Doc{Party}Name,
       {HeadOrders}, H.PayMethod, H.PayNum, H.DocCur, H.DocRate,
       NULLIF(CAST(0 - H.DocTotal AS numeric(19,6)), 0), NULLIF(CAST(0 - H.DocTotalFC AS numeric(19,6)), 0), NULLIF(CAST(0 - H.{Settled} AS numeric(19,6)), 0), NULLIF(CAST(0 - H.{Settled}FC AS numeric(19,6)), 0), NULLIF(CAST(0 - H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(0 - H.DocBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(0 - H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(0 - H.DocBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, H.JrnlMemo, H.Remark, H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate,
       H.Ratifier, H.RatifierID, H.ApproveDate, H.ObjType, H.DocEntry, 0, H.{PartyID}, H.{AgentID}, H.DocAcctID, 0, 0, 11, {HeadCode}, CAST(C.FormatStr AS nvarchar(40))
FROM {CreditTable} H
{HeadPartyJoin}LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
WHERE @@DocState H.{PartyID} = @@{PartyID}
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
INSERT INTO #{StatementTable} (RowID, DocStatus, DocNum, DocDate, Doc{Party}Name, {OrderFields}, PayMethod, PayNum, DocCur, DocRate, Doc{Own}, Doc{Own}FC, Doc{Other}, Doc{Other}FC, DocBalance, DocBalanceFC, {Party}Balance, {Party}BalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, {PartyID}, {AgentID}, DocAcctID, BaseType, BaseEntry, ItCase, {Party}Code, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-' + CAST(L.DocIt AS nvarchar(10)),
       H.DocStatus, H.DocNum, H.DocDate, PT.{Party}Name, {LineOrders}, H.PayMethod, H.BizNum, L.ItCur, L.ExchRate,
       NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(L.ItTotal AS numeric(19,6)), 0), NULLIF(CAST(L.ItTotalFC AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, CASE WHEN ISNULL(L.ItExplanation, '') = '' THEN H.JrnlMemo ELSE L.ItExplanation END, H.Remark,
       H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate, H.Ratifier, H.RatifierID, H.ApproveDate,
       H.ObjType, L.DocEntry, L.DocIt, L.{PartyID}, L.EmpID, L.ItAcctID, L.BaseType, L.BaseEntry, L.ItCase, PT.{Party}Code, CAST(C.FormatStr AS nvarchar(40))
FROM {SettleLineTable} L INNER JOIN {SettleTable} H ON H.DocEntry = L.DocEntry
INNER JOIN {PartyTable} PT ON PT.{PartyID} = L.{PartyID}
LEFT JOIN T0100035 C ON C.CurrCode = L.ItCur
WHERE @@DocState L.{PartyID} = @@{PartyID}
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
INSERT INTO #{StatementTable} (RowID, DocStatus, DocNum, DocDate, Doc{Party}Name, {OrderFields}, PayMethod, PayNum, DocCur, DocRate, Doc{Own}, Doc{Own}FC, Doc{Other}, Doc{Other}FC, DocBalance, DocBalanceFC, {Party}Balance, {Party}BalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, {PartyID}, {AgentID}, DocAcctID, BaseType, BaseEntry, ItCase, {Party}Code, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-' + CAST(L.DocIt AS nvarchar(10)),
       H.DocStatus, H.DocNum, H.DocDate, PT.{Party}Name, {LineOrders}, H.PayMethod, H.BizNum, L.ItCur, L.ExchRate,
       NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItTotal AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItTotalFC AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, CASE WHEN ISNULL(L.ItExplanation, '') = '' THEN H.JrnlMemo ELSE L.ItExplanation END, H.Remark,
       H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate, H.Ratifier, H.RatifierID, H.ApproveDate,
       H.ObjType, L.DocEntry, L.DocIt, L.{PartyID}, L.EmpID, L.ItAcctID, L.BaseType, L.BaseEntry, L.ItCase, PT.{Party}Code, CAST(C.FormatStr AS nvarchar(40))
FROM {RefundLineTable} L INNER JOIN {RefundTable} H ON H.DocEntry = L.DocEntry
INNER JOIN {PartyTable} PT ON PT.{PartyID} = L.{PartyID}
LEFT JOIN T0100035 C ON C.CurrCode = L.ItCur
WHERE @@DocState L.{PartyID} = @@{PartyID}
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
INSERT INTO #{StatementTable} (RowID, DocStatus, DocNum, DocDate, Doc{Party}Name, {OrderFields}, PayMethod, PayNum, DocCur, DocRate, Doc{Own}, Doc{Own}FC, Doc{Other}, Doc{Other}FC, DocBalance, DocBalanceFC, {Party}Balance, {Party}BalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, {PartyID}, {AgentID}, DocAcctID, BaseType, BaseEntry, ItCase, {Party}Code, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-' + CAST(L.DocIt AS nvarchar(10)),
       H.DocStatus, H.DocNum, H.DocDate, PT.{Party}Name, {LineOrders}, CAST(NULL AS nvarchar(10)), CAST(NULL AS nvarchar(40)), L.ItCur, L.ExchRate,
       NULLIF(CAST(0 - L.It{Own} AS numeric(19,6)), 0), NULLIF(CAST(0 - L.It{Own}FC AS numeric(19,6)), 0), NULLIF(CAST(0 - L.It{Other} AS numeric(19,6)), 0), NULLIF(CAST(0 - L.It{Other}FC AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, CASE WHEN ISNULL(L.ItExplanation, '') = '' THEN H.JrnlMemo ELSE L.ItExplanation END, H.Remark,
       H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate, H.Ratifier, H.RatifierID, H.ApproveDate,
       H.ObjType, L.DocEntry, L.DocIt, L.{PartyID}, L.EmpID, L.ItAcctID, L.BaseType, L.BaseEntry, L.ItCase, PT.{Party}Code, CAST(C.FormatStr AS nvarchar(40))
FROM T0220920 L INNER JOIN T0220900 H ON H.DocEntry = L.DocEntry
INNER JOIN {PartyTable} PT ON PT.{PartyID} = L.{PartyID}
LEFT JOIN T0100035 C ON C.CurrCode = L.ItCur
WHERE @@DocState L.{PartyID} = @@{PartyID}
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
  AND L.ItCase IN ({PaymentLineCases})
INSERT INTO #{StatementTable} (RowID, DocStatus, DocNum, DocDate, Doc{Party}Name, {OrderFields}, PayMethod, PayNum, DocCur, DocRate, Doc{Own}, Doc{Own}FC, Doc{Other}, Doc{Other}FC, DocBalance, DocBalanceFC, {Party}Balance, {Party}BalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, {PartyID}, {AgentID}, DocAcctID, BaseType, BaseEntry, ItCase, {Party}Code, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-' + CAST(L.DocIt AS nvarchar(10)),
       H.DocStatus, H.DocNum, H.DocDate, PT.{Party}Name, {LineOrders}, CAST(NULL AS nvarchar(10)), CAST(NULL AS nvarchar(40)), L.ItCur, L.ExchRate,
       NULLIF(CAST(0 - L.It{Own} AS numeric(19,6)), 0), NULLIF(CAST(0 - L.It{Own}FC AS numeric(19,6)), 0), NULLIF(CAST(0 - L.It{Other} AS numeric(19,6)), 0), NULLIF(CAST(0 - L.It{Other}FC AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(0 - L.ItBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalance AS numeric(19,6)), 0), NULLIF(CAST(L.ItBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, CASE WHEN ISNULL(L.ItExplanation, '') = '' THEN H.JrnlMemo ELSE L.ItExplanation END, H.Remark,
       H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate, H.Ratifier, H.RatifierID, H.ApproveDate,
       H.ObjType, L.DocEntry, L.DocIt, L.{PartyID}, L.EmpID, L.ItAcctID, L.BaseType, L.BaseEntry, L.ItCase, PT.{Party}Code, CAST(C.FormatStr AS nvarchar(40))
FROM T0230920 L INNER JOIN T0230900 H ON H.DocEntry = L.DocEntry
INNER JOIN {PartyTable} PT ON PT.{PartyID} = L.{PartyID}
LEFT JOIN T0100035 C ON C.CurrCode = L.ItCur
WHERE @@DocState L.{PartyID} = @@{PartyID}
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
  AND L.ItCase IN ({GatheringLineCases})
INSERT INTO #{StatementTable} (RowID, DocStatus, DocNum, DocDate, Doc{Party}Name, {OrderFields}, PayMethod, PayNum, DocCur, DocRate, Doc{Own}, Doc{Own}FC, Doc{Other}, Doc{Other}FC, DocBalance, DocBalanceFC, {Party}Balance, {Party}BalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, {PartyID}, {AgentID}, DocAcctID, BaseType, BaseEntry, ItCase, {Party}Code, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-0', H.DocStatus, H.DocNum, H.DocDate, H.Doc{Party}Name,
       {HeadOrders}, CAST(NULL AS nvarchar(10)), CAST(NULL AS nvarchar(40)), H.DocCur, H.DocRate,
       NULLIF(CAST(H.OpenDlvBalance AS numeric(19,6)), 0), NULLIF(CAST(ROUND(H.OpenDlvBalance / CASE WHEN H.DocRate > 0 THEN H.DocRate ELSE 1 END, 2) AS numeric(19,6)), 0), NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, H.JrnlMemo, H.Remark, H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate,
       H.Ratifier, H.RatifierID, H.ApproveDate, H.ObjType, H.DocEntry, 0, H.{PartyID}, H.{AgentID}, CAST(NULL AS int), 0, 0, 11, {HeadCode}, CAST(C.FormatStr AS nvarchar(40))
FROM {DeliveryTable} H
{HeadPartyJoin}LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
WHERE @@DocState H.{PartyID} = @@{PartyID}
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
  AND @@IncludeCG = 1 AND ISNULL(H.OpenDlvBalance, 0) > 0
  AND H.ObjType = {DeliveryType}
INSERT INTO #{StatementTable} (RowID, DocStatus, DocNum, DocDate, Doc{Party}Name, {OrderFields}, PayMethod, PayNum, DocCur, DocRate, Doc{Own}, Doc{Own}FC, Doc{Other}, Doc{Other}FC, DocBalance, DocBalanceFC, {Party}Balance, {Party}BalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, {PartyID}, {AgentID}, DocAcctID, BaseType, BaseEntry, ItCase, {Party}Code, FormatStr)
SELECT CAST(H.ObjType AS nvarchar(10)) + '-' + CAST(H.DocEntry AS nvarchar(20)) + '-0', H.DocStatus, H.DocNum, H.DocDate, H.Doc{Party}Name,
       {HeadOrders}, CAST(NULL AS nvarchar(10)), CAST(NULL AS nvarchar(40)), H.DocCur, H.DocRate,
       NULLIF(CAST(0 - H.OpenDlvBalance AS numeric(19,6)), 0), NULLIF(CAST(0 - ROUND(H.OpenDlvBalance / CASE WHEN H.DocRate > 0 THEN H.DocRate ELSE 1 END, 2) AS numeric(19,6)), 0), NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(0 AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalanceFC AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalance AS numeric(19,6)), 0), NULLIF(CAST(H.DocBalanceFC AS numeric(19,6)), 0),
       H.JrnlID, H.JrnlMemo, H.Remark, H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate,
       H.Ratifier, H.RatifierID, H.ApproveDate, H.ObjType, H.DocEntry, 0, H.{PartyID}, H.{AgentID}, CAST(NULL AS int), 0, 0, 11, {HeadCode}, CAST(C.FormatStr AS nvarchar(40))
FROM {ReturnTable} H
{HeadPartyJoin}LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
WHERE @@DocState H.{PartyID} = @@{PartyID}
  AND H.DocDate >= '@@BeginDate' AND H.DocDate <= '@@EndDate'
  AND @@IncludeCG = 1 AND ISNULL(H.OpenDlvBalance, 0) > 0
INSERT INTO #{StatementTable} (RowID, DocStatus, DocNum, DocDate, Doc{Party}Name, {OrderFields}, PayMethod, PayNum, DocCur, DocRate, Doc{Own}, Doc{Own}FC, Doc{Other}, Doc{Other}FC, DocBalance, DocBalanceFC, {Party}Balance, {Party}BalanceFC, JrnlID, ItExplanation, Remark, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, ObjType, DocEntry, DocIt, {PartyID}, {AgentID}, DocAcctID, BaseType, BaseEntry, ItCase, {Party}Code, FormatStr)
SELECT '{OpeningType}-0-0', 'CL', NULL, '@@BeginDate', PT.{Party}Name, {OrderNulls}, NULL, NULL, PT.DocCur, 1,
       NULLIF(I.Doc{Own}, 0), NULLIF(I.Doc{Own}FC, 0), NULLIF(I.Doc{Other}, 0), NULLIF(I.Doc{Other}FC, 0), NULLIF(I.DocBalance, 0), NULLIF(I.DocBalanceFC, 0), NULLIF(I.{Party}Balance, 0), NULLIF(I.{Party}BalanceFC, 0),
       0, '期初余额', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, {OpeningType}, 0, 0, I.{PartyID}, NULL, NULL, 0, 0, 11, PT.{Party}Code, CAST(C.FormatStr AS nvarchar(40))
FROM #{OpeningSumTable} I
INNER JOIN {PartyTable} PT ON PT.{PartyID} = I.{PartyID}
LEFT JOIN T0100035 C ON C.CurrCode = PT.DocCur
IF OBJECT_ID('tempdb..#{OpeningSumTable}') IS NOT NULL DROP TABLE #{OpeningSumTable}
