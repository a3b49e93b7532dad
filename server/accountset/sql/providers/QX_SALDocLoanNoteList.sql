-- SysTag: QX
-- SqlTag: SALDocLoanNoteList
-- rights: 8103, 8104, 8107 | guarded

SELECT L.RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, L.DocIt, L.ItNum, L.PartID, L.PartCode, L.ItDesc,
       L.UMCode, L.UMName, L.Qty, L.OpenQty, L.OpenWH, L.OpenOut, L.OReturnQty, L.WHCode, L.FTCode, L.FreeTxt,
       L.PackNo, L.BaseRef, L.OrdEntry, L.OrdIt, L.OrdRef, L.OrdDate,
       L.Price, L.ExchRate, COALESCE(L.ItStatus, '') AS ItStatus, H.DocStatus, H.CustomerID, H.DocCustName, C.FormatStr,
       -- read by the sales return's line picker and take-over (lines without a
       -- discount of their own give their price as the list price):
       L.Price AS FixPrice, 0 AS DiscPrcnt, L.TaxID, L.TaxPrcnt, L.ItTotal, L.ItTotalFC, L.PostPrice, L.CreditAcctID, L.DebitAcctID, L.ItCur, L.DeciDigit,
       L.OpenQty * COALESCE(L.Price, 0) AS OpenSumFC, L.OReturnQty * COALESCE(L.Price, 0) AS OReturnSumFC
FROM T0810720 L INNER JOIN T0810700 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
-- 贷项账单 (sales credit note) lines offered to the sales return's line
-- picker, with their document's number, type, date, customer and state
-- (read only).
