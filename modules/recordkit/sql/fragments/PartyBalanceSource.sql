-- The source rows of a partner balance table (read only), one text for the
-- customer side (QX_SalBalanceSource) and the supplier side
-- (QX_PurBalanceSource), each naming its tables, types and columns: one row
-- per document or settlement line that moves the receivables or payables,
-- with the partner (PartyID), its date and state, its type, whether it
-- counts in the opening whatever its date (AlwaysOpening: the opening
-- documents), whether it is an open delivery or receipt row (DlvRow:
-- counted only when they are asked for), whether it counts when it lies
-- before the range (InOpening) and inside it (InRange), and each amount
-- pair as it counts there: InitBalance and DocInit before the range,
-- DocDebit, DocCredit and DocBalance inside it (FC: in the document's
-- currency; an open delivery amount has no FC field and is converted at the
-- document's rate, a rate not above 0 counting as 1). A credit note's open
-- amount counts negative in the opening as in the range.
-- Own is the side whose amount a document total is (a customer's invoice a
-- debit, a supplier's a credit), Other its settlements; the opening
-- balance is in the side's own sign. DeliveryOpening is how an open
-- delivery counts before the range: "<>" (any open amount, customers) or
-- ">" (only a positive one, suppliers). The write-off lines (2209 payable,
-- 2309 receivable, each in the side's cases) are one arm over both line
-- tables, each line with its header's date and state.
SELECT H.${PartyID} AS PartyID, H.DocDate, H.DocStatus, CAST(${OpeningType} AS int) AS SourceType, CAST(1 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(0 AS int) AS InRange,
       CAST(H.DocTotal AS numeric(19,6)) AS InitBalance, CAST(H.DocTotalFC AS numeric(19,6)) AS InitBalanceFC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocInit, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 AS numeric(19,6)) AS Doc${Own}, CAST(0 AS numeric(19,6)) AS Doc${Own}FC,
       CAST(0 AS numeric(19,6)) AS Doc${Other}, CAST(0 AS numeric(19,6)) AS Doc${Other}FC,
       CAST(0 AS numeric(19,6)) AS DocBalance, CAST(0 AS numeric(19,6)) AS DocBalanceFC
FROM ${OpeningTable} H
UNION ALL
SELECT H.${PartyID} AS PartyID, H.DocDate, H.DocStatus, CAST(${InvoiceType} AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(1 AS int) AS InRange,
       CAST(H.DocTotal - ISNULL(H.${Settled},0) AS numeric(19,6)) AS InitBalance, CAST(H.DocTotalFC - ISNULL(H.${Settled}FC,0) AS numeric(19,6)) AS InitBalanceFC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocInit, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(H.DocTotal AS numeric(19,6)) AS Doc${Own}, CAST(H.DocTotalFC AS numeric(19,6)) AS Doc${Own}FC,
       CAST(H.${Settled} AS numeric(19,6)) AS Doc${Other}, CAST(H.${Settled}FC AS numeric(19,6)) AS Doc${Other}FC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM ${InvoiceTable} H
UNION ALL
SELECT H.${PartyID} AS PartyID, H.DocDate, H.DocStatus, CAST(${CreditType} AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(1 AS int) AS InRange,
       CAST(0 - (H.DocTotal - ISNULL(H.${Settled},0)) AS numeric(19,6)) AS InitBalance, CAST(0 - (H.DocTotalFC - ISNULL(H.${Settled}FC,0)) AS numeric(19,6)) AS InitBalanceFC,
       CAST(0 - H.DocBalance AS numeric(19,6)) AS DocInit, CAST(0 - H.DocBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 - H.DocTotal AS numeric(19,6)) AS Doc${Own}, CAST(0 - H.DocTotalFC AS numeric(19,6)) AS Doc${Own}FC,
       CAST(0 - H.${Settled} AS numeric(19,6)) AS Doc${Other}, CAST(0 - H.${Settled}FC AS numeric(19,6)) AS Doc${Other}FC,
       CAST(0 - H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(0 - H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM ${CreditTable} H
UNION ALL
SELECT L.${PartyID} AS PartyID, H.DocDate, H.DocStatus, CAST(${SettleType} AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(1 AS int) AS InRange,
       CAST(0 - L.ItTotal AS numeric(19,6)) AS InitBalance, CAST(0 - L.ItTotalFC AS numeric(19,6)) AS InitBalanceFC,
       CAST(L.ItBalance AS numeric(19,6)) AS DocInit, CAST(L.ItBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 AS numeric(19,6)) AS Doc${Own}, CAST(0 AS numeric(19,6)) AS Doc${Own}FC,
       CAST(L.ItTotal AS numeric(19,6)) AS Doc${Other}, CAST(L.ItTotalFC AS numeric(19,6)) AS Doc${Other}FC,
       CAST(L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM ${SettleLineTable} L INNER JOIN ${SettleTable} H ON H.DocEntry = L.DocEntry
UNION ALL
SELECT L.${PartyID} AS PartyID, H.DocDate, H.DocStatus, CAST(${RefundType} AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(1 AS int) AS InRange,
       CAST(L.ItTotal AS numeric(19,6)) AS InitBalance, CAST(L.ItTotalFC AS numeric(19,6)) AS InitBalanceFC,
       CAST(L.ItBalance AS numeric(19,6)) AS DocInit, CAST(L.ItBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 AS numeric(19,6)) AS Doc${Own}, CAST(0 AS numeric(19,6)) AS Doc${Own}FC,
       CAST(0 - L.ItTotal AS numeric(19,6)) AS Doc${Other}, CAST(0 - L.ItTotalFC AS numeric(19,6)) AS Doc${Other}FC,
       CAST(L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM ${RefundLineTable} L INNER JOIN ${RefundTable} H ON H.DocEntry = L.DocEntry
UNION ALL
SELECT W.PartyID, W.DocDate, W.DocStatus, CAST(W.SourceType AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(1 AS int) AS InRange,
       CAST(ISNULL(W.ItOther,0) - ISNULL(W.ItOwn,0) AS numeric(19,6)) AS InitBalance, CAST(ISNULL(W.ItOtherFC,0) - ISNULL(W.ItOwnFC,0) AS numeric(19,6)) AS InitBalanceFC,
       CAST(0 - W.ItBalance AS numeric(19,6)) AS DocInit, CAST(0 - W.ItBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 - W.ItOwn AS numeric(19,6)) AS Doc${Own}, CAST(0 - W.ItOwnFC AS numeric(19,6)) AS Doc${Own}FC,
       CAST(0 - W.ItOther AS numeric(19,6)) AS Doc${Other}, CAST(0 - W.ItOtherFC AS numeric(19,6)) AS Doc${Other}FC,
       CAST(0 - W.ItBalance AS numeric(19,6)) AS DocBalance, CAST(0 - W.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM (SELECT 2209 AS SourceType, L.${PartyID} AS PartyID, H.DocDate, H.DocStatus, L.It${Own} AS ItOwn, L.It${Own}FC AS ItOwnFC,
             L.It${Other} AS ItOther, L.It${Other}FC AS ItOtherFC, L.ItBalance, L.ItBalanceFC
      FROM T0220920 L INNER JOIN T0220900 H ON H.DocEntry = L.DocEntry
      WHERE L.ItCase IN (${PaymentCaseA}, ${PaymentCaseB})
      UNION ALL
      SELECT 2309, L.${PartyID}, H.DocDate, H.DocStatus, L.It${Own}, L.It${Own}FC, L.It${Other}, L.It${Other}FC, L.ItBalance, L.ItBalanceFC
      FROM T0230920 L INNER JOIN T0230900 H ON H.DocEntry = L.DocEntry
      WHERE L.ItCase IN (${GatheringCaseA}, ${GatheringCaseB})) W
UNION ALL
SELECT H.${PartyID} AS PartyID, H.DocDate, H.DocStatus, CAST(${DeliveryType} AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(1 AS int) AS DlvRow,
       CAST(CASE WHEN ISNULL(H.OpenDlvBalance,0) ${DeliveryOpening} 0 THEN 1 ELSE 0 END AS int) AS InOpening, CAST(CASE WHEN ISNULL(H.OpenDlvBalance,0) > 0 THEN 1 ELSE 0 END AS int) AS InRange,
       CAST(H.OpenDlvBalance AS numeric(19,6)) AS InitBalance, CAST(ROUND(H.OpenDlvBalance / COALESCE(NULLIF(H.DocRate, 0), 1), 2) AS numeric(19,6)) AS InitBalanceFC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocInit, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(H.OpenDlvBalance AS numeric(19,6)) AS Doc${Own}, CAST(ROUND(H.OpenDlvBalance / COALESCE(NULLIF(H.DocRate, 0), 1), 2) AS numeric(19,6)) AS Doc${Own}FC,
       CAST(0 AS numeric(19,6)) AS Doc${Other}, CAST(0 AS numeric(19,6)) AS Doc${Other}FC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM ${DeliveryTable} H
WHERE H.ObjType = ${DeliveryType}
UNION ALL
SELECT H.${PartyID} AS PartyID, H.DocDate, H.DocStatus, CAST(${ReturnType} AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(1 AS int) AS DlvRow,
       CAST(CASE WHEN ISNULL(H.OpenDlvBalance,0) > 0 THEN 1 ELSE 0 END AS int) AS InOpening, CAST(CASE WHEN ISNULL(H.OpenDlvBalance,0) > 0 THEN 1 ELSE 0 END AS int) AS InRange,
       CAST(0 - H.OpenDlvBalance AS numeric(19,6)) AS InitBalance, CAST(0 - ROUND(H.OpenDlvBalance / COALESCE(NULLIF(H.DocRate, 0), 1), 2) AS numeric(19,6)) AS InitBalanceFC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocInit, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 - H.OpenDlvBalance AS numeric(19,6)) AS Doc${Own}, CAST(0 - ROUND(H.OpenDlvBalance / COALESCE(NULLIF(H.DocRate, 0), 1), 2) AS numeric(19,6)) AS Doc${Own}FC,
       CAST(0 AS numeric(19,6)) AS Doc${Other}, CAST(0 AS numeric(19,6)) AS Doc${Other}FC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM ${ReturnTable} H
