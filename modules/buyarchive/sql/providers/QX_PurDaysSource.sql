-- SysTag: QX
-- SqlTag: PurDaysSource
-- rights: 3331, 3332 | guarded
SELECT H.ObjType, H.DocEntry, H.DocNum, H.DocDate, H.DocStatus, H.DocCur, H.SupplierID, P.SuppCode,
       H.LinkMan, H.LinkPhone,
       CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0330300 H
INNER JOIN T0103010 P ON P.SupplierID = H.SupplierID
UNION ALL
SELECT H.ObjType, H.DocEntry, H.DocNum, H.DocDate, H.DocStatus, H.DocCur, H.SupplierID, P.SuppCode,
       H.LinkMan, H.LinkPhone,
       CAST(0 - H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(0 - H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0330700 H
INNER JOIN T0103010 P ON P.SupplierID = H.SupplierID
UNION ALL
SELECT H.ObjType, H.DocEntry, H.DocNum, H.DocDate, H.DocStatus, H.DocCur, H.SupplierID, P.SuppCode,
       H.LinkMan, H.LinkPhone,
       CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0331300 H
INNER JOIN T0103010 P ON P.SupplierID = H.SupplierID
-- The open payables documents the ageing reports age (read only): one row
-- per invoice (3303), credit note (3307) and opening document
-- (3313) with its open balance in local currency and in the document's
-- currency (FC); a credit note's open balance is what it takes off the
-- supplier's balance, so it is negative. The party code comes from the
-- supplier file (the batches group, range and key by it). The reports filter
-- by date, balance, currency, range and state themselves.
