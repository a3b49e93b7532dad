-- The open documents of one side that the ageing reports age (read only),
-- one text for the receivables (QX_SalDaysSource) and the payables
-- (QX_PurDaysSource), each naming its partner's id and code columns
-- (PartyID, PartyCode), its partner file (PartyTable) and its invoice,
-- credit note and opening document tables (InvoiceTable, CreditTable,
-- OpeningTable). One row per document with its open balance in local
-- currency and in the document's currency (FC); a credit note's open
-- balance is what it takes off the partner's balance, so it is negative.
SELECT H.ObjType, H.DocEntry, H.DocNum, H.DocDate, H.DocStatus, H.DocCur, H.${PartyID}, P.${PartyCode},
       H.LinkMan, H.LinkPhone,
       CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM ${InvoiceTable} H
INNER JOIN ${PartyTable} P ON P.${PartyID} = H.${PartyID}
UNION ALL
SELECT H.ObjType, H.DocEntry, H.DocNum, H.DocDate, H.DocStatus, H.DocCur, H.${PartyID}, P.${PartyCode},
       H.LinkMan, H.LinkPhone,
       CAST(0 - H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(0 - H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM ${CreditTable} H
INNER JOIN ${PartyTable} P ON P.${PartyID} = H.${PartyID}
UNION ALL
SELECT H.ObjType, H.DocEntry, H.DocNum, H.DocDate, H.DocStatus, H.DocCur, H.${PartyID}, P.${PartyCode},
       H.LinkMan, H.LinkPhone,
       CAST(H.DocBalance AS numeric(19,6)) AS DocBalance, CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC
FROM ${OpeningTable} H
INNER JOIN ${PartyTable} P ON P.${PartyID} = H.${PartyID}
