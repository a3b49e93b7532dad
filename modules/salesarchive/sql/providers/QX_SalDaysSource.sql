-- SysTag: QX
-- SqlTag: SalDaysSource
-- rights: 8131, 8132 | guarded
SELECT H.ObjType, H.DocEntry, H.DocNum, H.DocDate, H.DocStatus, H.DocCur, H.CustomerID, P.CustCode,
       H.LinkMan, H.LinkPhone,
       CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0810300 H
INNER JOIN T0108010 P ON P.CustomerID = H.CustomerID
UNION ALL
SELECT H.ObjType, H.DocEntry, H.DocNum, H.DocDate, H.DocStatus, H.DocCur, H.CustomerID, P.CustCode,
       H.LinkMan, H.LinkPhone,
       CAST(0 - H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(0 - H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0810700 H
INNER JOIN T0108010 P ON P.CustomerID = H.CustomerID
UNION ALL
SELECT H.ObjType, H.DocEntry, H.DocNum, H.DocDate, H.DocStatus, H.DocCur, H.CustomerID, P.CustCode,
       H.LinkMan, H.LinkPhone,
       CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM T0811300 H
INNER JOIN T0108010 P ON P.CustomerID = H.CustomerID
-- The open receivables documents the ageing reports age (read only): one row
-- per invoice (8103), credit note (8107) and opening document
-- (8113) with its open balance in local currency and in the document's
-- currency (FC); a credit note's open balance is what it takes off the
-- customer's balance, so it is negative. The party code comes from the
-- customer file (the batches group, range and key by it). The reports filter
-- by date, balance, currency, range and state themselves.
