-- SysTag: QX
-- SqlTag: SalBalanceSource
-- rights: 8140 | guarded
SELECT H.CustomerID AS PartyID, H.DocDate, H.DocStatus, CAST(8113 AS int) AS SourceType, CAST(1 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(0 AS int) AS InRange,
       CAST(H.DocTotal AS numeric(19,6)) AS InitBalance, CAST(H.DocTotalFC AS numeric(19,6)) AS InitBalanceFC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocInit, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 AS numeric(19,6)) AS DocDebit, CAST(0 AS numeric(19,6)) AS DocDebitFC,
       CAST(0 AS numeric(19,6)) AS DocCredit, CAST(0 AS numeric(19,6)) AS DocCreditFC,
       CAST(0 AS numeric(19,6)) AS DocBalance, CAST(0 AS numeric(19,6)) AS DocBalanceFC
FROM T0811300 H
UNION ALL
SELECT H.CustomerID AS PartyID, H.DocDate, H.DocStatus, CAST(8103 AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(1 AS int) AS InRange,
       CAST(H.DocTotal - ISNULL(H.AcctGathering,0) AS numeric(19,6)) AS InitBalance, CAST(H.DocTotalFC - ISNULL(H.AcctGatheringFC,0) AS numeric(19,6)) AS InitBalanceFC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocInit, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(H.DocTotal AS numeric(19,6)) AS DocDebit, CAST(H.DocTotalFC AS numeric(19,6)) AS DocDebitFC,
       CAST(H.AcctGathering AS numeric(19,6)) AS DocCredit, CAST(H.AcctGatheringFC AS numeric(19,6)) AS DocCreditFC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0810300 H
UNION ALL
SELECT H.CustomerID AS PartyID, H.DocDate, H.DocStatus, CAST(8107 AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(1 AS int) AS InRange,
       CAST(0 - (H.DocTotal - ISNULL(H.AcctGathering,0)) AS numeric(19,6)) AS InitBalance, CAST(0 - (H.DocTotalFC - ISNULL(H.AcctGatheringFC,0)) AS numeric(19,6)) AS InitBalanceFC,
       CAST(0 - H.DocBalance AS numeric(19,6)) AS DocInit, CAST(0 - H.DocBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 - H.DocTotal AS numeric(19,6)) AS DocDebit, CAST(0 - H.DocTotalFC AS numeric(19,6)) AS DocDebitFC,
       CAST(0 - H.AcctGathering AS numeric(19,6)) AS DocCredit, CAST(0 - H.AcctGatheringFC AS numeric(19,6)) AS DocCreditFC,
       CAST(0 - H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(0 - H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0810700 H
UNION ALL
SELECT L.CustomerID AS PartyID, H.DocDate, H.DocStatus, CAST(2302 AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(1 AS int) AS InRange,
       CAST(0 - L.ItTotal AS numeric(19,6)) AS InitBalance, CAST(0 - L.ItTotalFC AS numeric(19,6)) AS InitBalanceFC,
       CAST(L.ItBalance AS numeric(19,6)) AS DocInit, CAST(L.ItBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 AS numeric(19,6)) AS DocDebit, CAST(0 AS numeric(19,6)) AS DocDebitFC,
       CAST(L.ItTotal AS numeric(19,6)) AS DocCredit, CAST(L.ItTotalFC AS numeric(19,6)) AS DocCreditFC,
       CAST(L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0230220 L INNER JOIN T0230200 H ON H.DocEntry = L.DocEntry
UNION ALL
SELECT L.CustomerID AS PartyID, H.DocDate, H.DocStatus, CAST(2303 AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(1 AS int) AS InRange,
       CAST(L.ItTotal AS numeric(19,6)) AS InitBalance, CAST(L.ItTotalFC AS numeric(19,6)) AS InitBalanceFC,
       CAST(L.ItBalance AS numeric(19,6)) AS DocInit, CAST(L.ItBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 AS numeric(19,6)) AS DocDebit, CAST(0 AS numeric(19,6)) AS DocDebitFC,
       CAST(0 - L.ItTotal AS numeric(19,6)) AS DocCredit, CAST(0 - L.ItTotalFC AS numeric(19,6)) AS DocCreditFC,
       CAST(L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0230320 L INNER JOIN T0230300 H ON H.DocEntry = L.DocEntry
UNION ALL
SELECT L.CustomerID AS PartyID, H.DocDate, H.DocStatus, CAST(2209 AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(1 AS int) AS InRange,
       CAST(ISNULL(L.ItCredit,0) - ISNULL(L.ItDebit,0) AS numeric(19,6)) AS InitBalance, CAST(ISNULL(L.ItCreditFC,0) - ISNULL(L.ItDebitFC,0) AS numeric(19,6)) AS InitBalanceFC,
       CAST(0 - L.ItBalance AS numeric(19,6)) AS DocInit, CAST(0 - L.ItBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 - L.ItDebit AS numeric(19,6)) AS DocDebit, CAST(0 - L.ItDebitFC AS numeric(19,6)) AS DocDebitFC,
       CAST(0 - L.ItCredit AS numeric(19,6)) AS DocCredit, CAST(0 - L.ItCreditFC AS numeric(19,6)) AS DocCreditFC,
       CAST(0 - L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(0 - L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0220920 L INNER JOIN T0220900 H ON H.DocEntry = L.DocEntry
WHERE L.ItCase IN (13, 14)
UNION ALL
SELECT L.CustomerID AS PartyID, H.DocDate, H.DocStatus, CAST(2309 AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(1 AS int) AS InRange,
       CAST(ISNULL(L.ItCredit,0) - ISNULL(L.ItDebit,0) AS numeric(19,6)) AS InitBalance, CAST(ISNULL(L.ItCreditFC,0) - ISNULL(L.ItDebitFC,0) AS numeric(19,6)) AS InitBalanceFC,
       CAST(0 - L.ItBalance AS numeric(19,6)) AS DocInit, CAST(0 - L.ItBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 - L.ItDebit AS numeric(19,6)) AS DocDebit, CAST(0 - L.ItDebitFC AS numeric(19,6)) AS DocDebitFC,
       CAST(0 - L.ItCredit AS numeric(19,6)) AS DocCredit, CAST(0 - L.ItCreditFC AS numeric(19,6)) AS DocCreditFC,
       CAST(0 - L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(0 - L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0230920 L INNER JOIN T0230900 H ON H.DocEntry = L.DocEntry
WHERE L.ItCase IN (11, 12)
UNION ALL
SELECT H.CustomerID AS PartyID, H.DocDate, H.DocStatus, CAST(8102 AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(1 AS int) AS DlvRow,
       CAST(CASE WHEN ISNULL(H.OpenDlvBalance,0) <> 0 THEN 1 ELSE 0 END AS int) AS InOpening, CAST(CASE WHEN ISNULL(H.OpenDlvBalance,0) > 0 THEN 1 ELSE 0 END AS int) AS InRange,
       CAST(H.OpenDlvBalance AS numeric(19,6)) AS InitBalance, CAST(ROUND(H.OpenDlvBalance / COALESCE(NULLIF(H.DocRate, 0), 1), 2) AS numeric(19,6)) AS InitBalanceFC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocInit, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(H.OpenDlvBalance AS numeric(19,6)) AS DocDebit, CAST(ROUND(H.OpenDlvBalance / COALESCE(NULLIF(H.DocRate, 0), 1), 2) AS numeric(19,6)) AS DocDebitFC,
       CAST(0 AS numeric(19,6)) AS DocCredit, CAST(0 AS numeric(19,6)) AS DocCreditFC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0810200 H
WHERE H.ObjType = 8102
UNION ALL
SELECT H.CustomerID AS PartyID, H.DocDate, H.DocStatus, CAST(8104 AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(1 AS int) AS DlvRow,
       CAST(CASE WHEN ISNULL(H.OpenDlvBalance,0) > 0 THEN 1 ELSE 0 END AS int) AS InOpening, CAST(CASE WHEN ISNULL(H.OpenDlvBalance,0) > 0 THEN 1 ELSE 0 END AS int) AS InRange,
       CAST(0 - H.OpenDlvBalance AS numeric(19,6)) AS InitBalance, CAST(0 - ROUND(H.OpenDlvBalance / COALESCE(NULLIF(H.DocRate, 0), 1), 2) AS numeric(19,6)) AS InitBalanceFC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocInit, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 - H.OpenDlvBalance AS numeric(19,6)) AS DocDebit, CAST(0 - ROUND(H.OpenDlvBalance / COALESCE(NULLIF(H.DocRate, 0), 1), 2) AS numeric(19,6)) AS DocDebitFC,
       CAST(0 AS numeric(19,6)) AS DocCredit, CAST(0 AS numeric(19,6)) AS DocCreditFC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0810400 H
-- The source rows of the customer balance table (read only): one row per
-- document or settlement line that moves the receivables, with the customer
-- (PartyID), its date and state, its type, whether it counts in the
-- opening whatever its date (AlwaysOpening: the opening documents), whether
-- it is an open delivery row (DlvRow: counted only when open deliveries
-- are asked for), whether it counts when it lies before the range
-- (InOpening) and inside it (InRange), and each amount pair as it counts
-- there: InitBalance and DocInit before the range, DocDebit, DocCredit and
-- DocBalance inside it (FC: in the document's currency; an open delivery
-- amount has no FC field and is converted at the document's rate, a rate
-- not above 0 counting as 1). A credit note's open amount counts negative
-- in the opening as in the range. The balance batch
-- (modules/recordkit/BalanceBatch.cpp) reads this provider through its
-- token, so the session's access filters hold.
