-- SysTag: QX
-- SqlTag: PurBalanceSource
-- rights: 3340 | guarded
SELECT H.SupplierID AS PartyID, H.DocDate, H.DocStatus, CAST(3313 AS int) AS SourceType, CAST(1 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(0 AS int) AS InRange,
       CAST(H.DocTotal AS numeric(19,6)) AS InitBalance, CAST(H.DocTotalFC AS numeric(19,6)) AS InitBalanceFC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocInit, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 AS numeric(19,6)) AS DocDebit, CAST(0 AS numeric(19,6)) AS DocDebitFC,
       CAST(0 AS numeric(19,6)) AS DocCredit, CAST(0 AS numeric(19,6)) AS DocCreditFC,
       CAST(0 AS numeric(19,6)) AS DocBalance, CAST(0 AS numeric(19,6)) AS DocBalanceFC
FROM T0331300 H
UNION ALL
SELECT H.SupplierID AS PartyID, H.DocDate, H.DocStatus, CAST(3303 AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(1 AS int) AS InRange,
       CAST(H.DocTotal - ISNULL(H.AcctPayment,0) AS numeric(19,6)) AS InitBalance, CAST(H.DocTotalFC - ISNULL(H.AcctPaymentFC,0) AS numeric(19,6)) AS InitBalanceFC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocInit, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(H.AcctPayment AS numeric(19,6)) AS DocDebit, CAST(H.AcctPaymentFC AS numeric(19,6)) AS DocDebitFC,
       CAST(H.DocTotal AS numeric(19,6)) AS DocCredit, CAST(H.DocTotalFC AS numeric(19,6)) AS DocCreditFC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0330300 H
UNION ALL
SELECT H.SupplierID AS PartyID, H.DocDate, H.DocStatus, CAST(3307 AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(1 AS int) AS InRange,
       CAST(0 - (H.DocTotal - ISNULL(H.AcctPayment,0)) AS numeric(19,6)) AS InitBalance, CAST(0 - (H.DocTotalFC - ISNULL(H.AcctPaymentFC,0)) AS numeric(19,6)) AS InitBalanceFC,
       CAST(0 - H.DocBalance AS numeric(19,6)) AS DocInit, CAST(0 - H.DocBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 - H.AcctPayment AS numeric(19,6)) AS DocDebit, CAST(0 - H.AcctPaymentFC AS numeric(19,6)) AS DocDebitFC,
       CAST(0 - H.DocTotal AS numeric(19,6)) AS DocCredit, CAST(0 - H.DocTotalFC AS numeric(19,6)) AS DocCreditFC,
       CAST(0 - H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(0 - H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0330700 H
UNION ALL
SELECT L.SupplierID AS PartyID, H.DocDate, H.DocStatus, CAST(2202 AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(1 AS int) AS InRange,
       CAST(0 - L.ItTotal AS numeric(19,6)) AS InitBalance, CAST(0 - L.ItTotalFC AS numeric(19,6)) AS InitBalanceFC,
       CAST(L.ItBalance AS numeric(19,6)) AS DocInit, CAST(L.ItBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(L.ItTotal AS numeric(19,6)) AS DocDebit, CAST(L.ItTotalFC AS numeric(19,6)) AS DocDebitFC,
       CAST(0 AS numeric(19,6)) AS DocCredit, CAST(0 AS numeric(19,6)) AS DocCreditFC,
       CAST(L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0220220 L INNER JOIN T0220200 H ON H.DocEntry = L.DocEntry
UNION ALL
SELECT L.SupplierID AS PartyID, H.DocDate, H.DocStatus, CAST(2203 AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(1 AS int) AS InRange,
       CAST(L.ItTotal AS numeric(19,6)) AS InitBalance, CAST(L.ItTotalFC AS numeric(19,6)) AS InitBalanceFC,
       CAST(L.ItBalance AS numeric(19,6)) AS DocInit, CAST(L.ItBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 - L.ItTotal AS numeric(19,6)) AS DocDebit, CAST(0 - L.ItTotalFC AS numeric(19,6)) AS DocDebitFC,
       CAST(0 AS numeric(19,6)) AS DocCredit, CAST(0 AS numeric(19,6)) AS DocCreditFC,
       CAST(L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0220320 L INNER JOIN T0220300 H ON H.DocEntry = L.DocEntry
UNION ALL
SELECT L.SupplierID AS PartyID, H.DocDate, H.DocStatus, CAST(2209 AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(1 AS int) AS InRange,
       CAST(0 - (ISNULL(L.ItCredit,0) - ISNULL(L.ItDebit,0)) AS numeric(19,6)) AS InitBalance, CAST(0 - (ISNULL(L.ItCreditFC,0) - ISNULL(L.ItDebitFC,0)) AS numeric(19,6)) AS InitBalanceFC,
       CAST(0 - L.ItBalance AS numeric(19,6)) AS DocInit, CAST(0 - L.ItBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 - L.ItDebit AS numeric(19,6)) AS DocDebit, CAST(0 - L.ItDebitFC AS numeric(19,6)) AS DocDebitFC,
       CAST(0 - L.ItCredit AS numeric(19,6)) AS DocCredit, CAST(0 - L.ItCreditFC AS numeric(19,6)) AS DocCreditFC,
       CAST(0 - L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(0 - L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0220920 L INNER JOIN T0220900 H ON H.DocEntry = L.DocEntry
WHERE L.ItCase IN (11, 12)
UNION ALL
SELECT L.SupplierID AS PartyID, H.DocDate, H.DocStatus, CAST(2309 AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(0 AS int) AS DlvRow,
       CAST(1 AS int) AS InOpening, CAST(1 AS int) AS InRange,
       CAST(0 - (ISNULL(L.ItCredit,0) - ISNULL(L.ItDebit,0)) AS numeric(19,6)) AS InitBalance, CAST(0 - (ISNULL(L.ItCreditFC,0) - ISNULL(L.ItDebitFC,0)) AS numeric(19,6)) AS InitBalanceFC,
       CAST(0 - L.ItBalance AS numeric(19,6)) AS DocInit, CAST(0 - L.ItBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 - L.ItDebit AS numeric(19,6)) AS DocDebit, CAST(0 - L.ItDebitFC AS numeric(19,6)) AS DocDebitFC,
       CAST(0 - L.ItCredit AS numeric(19,6)) AS DocCredit, CAST(0 - L.ItCreditFC AS numeric(19,6)) AS DocCreditFC,
       CAST(0 - L.ItBalance AS numeric(19,6)) AS DocBalance, CAST(0 - L.ItBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0230920 L INNER JOIN T0230900 H ON H.DocEntry = L.DocEntry
WHERE L.ItCase IN (13, 14)
UNION ALL
SELECT H.SupplierID AS PartyID, H.DocDate, H.DocStatus, CAST(3302 AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(1 AS int) AS DlvRow,
       CAST(CASE WHEN ISNULL(H.OpenDlvBalance,0) > 0 THEN 1 ELSE 0 END AS int) AS InOpening, CAST(CASE WHEN ISNULL(H.OpenDlvBalance,0) > 0 THEN 1 ELSE 0 END AS int) AS InRange,
       CAST(H.OpenDlvBalance AS numeric(19,6)) AS InitBalance, CAST(ROUND(H.OpenDlvBalance / COALESCE(NULLIF(H.DocRate, 0), 1), 2) AS numeric(19,6)) AS InitBalanceFC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocInit, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 AS numeric(19,6)) AS DocDebit, CAST(0 AS numeric(19,6)) AS DocDebitFC,
       CAST(H.OpenDlvBalance AS numeric(19,6)) AS DocCredit, CAST(ROUND(H.OpenDlvBalance / COALESCE(NULLIF(H.DocRate, 0), 1), 2) AS numeric(19,6)) AS DocCreditFC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0330200 H
WHERE H.ObjType = 3302
UNION ALL
SELECT H.SupplierID AS PartyID, H.DocDate, H.DocStatus, CAST(3304 AS int) AS SourceType, CAST(0 AS int) AS AlwaysOpening, CAST(1 AS int) AS DlvRow,
       CAST(CASE WHEN ISNULL(H.OpenDlvBalance,0) > 0 THEN 1 ELSE 0 END AS int) AS InOpening, CAST(CASE WHEN ISNULL(H.OpenDlvBalance,0) > 0 THEN 1 ELSE 0 END AS int) AS InRange,
       CAST(0 - H.OpenDlvBalance AS numeric(19,6)) AS InitBalance, CAST(0 - ROUND(H.OpenDlvBalance / COALESCE(NULLIF(H.DocRate, 0), 1), 2) AS numeric(19,6)) AS InitBalanceFC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocInit, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocInitFC,
       CAST(0 AS numeric(19,6)) AS DocDebit, CAST(0 AS numeric(19,6)) AS DocDebitFC,
       CAST(0 - H.OpenDlvBalance AS numeric(19,6)) AS DocCredit, CAST(0 - ROUND(H.OpenDlvBalance / COALESCE(NULLIF(H.DocRate, 0), 1), 2) AS numeric(19,6)) AS DocCreditFC,
       CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0330400 H
-- The source rows of the supplier balance table (read only): one row per
-- document or settlement line that moves the payables, with the supplier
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
