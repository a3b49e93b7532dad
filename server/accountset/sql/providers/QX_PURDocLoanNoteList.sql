-- SysTag: QX
-- SqlTag: PURDocLoanNoteList
-- rights: 3523, read 3303, read 3304 | guarded

SELECT L.RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, L.DocIt, L.ItNum, L.PartID, L.PartCode, L.ItDesc,
       L.UMCode, L.UMName, L.Qty, L.OpenQty, L.OpenWH, L.OpenOut, L.OReturnQty, L.WHCode, L.FTCode, L.FreeTxt,
       L.PackNo, L.BaseRef, L.OrdEntry, L.OrdIt, L.OrdRef, L.OrdDate, L.Price, L.Price AS FixPrice, L.TaxID,
       L.TaxPrcnt, L.ItTotal, L.ItCur, L.ExchRate, L.ItTotalFC,
       L.OpenQty * COALESCE(L.Price, 0) AS OpenSumFC, L.BaseType, L.BaseEntry, L.BaseIt, L.DebitAcctID, L.CreditAcctID,
       '' AS ItStatus, H.DocStatus, H.SupplierID, H.DocSuppName, H.DeciDigit, C.FormatStr
FROM T0330720 L INNER JOIN T0330700 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
-- 采购贷项账单 lines offered to the stock issue's source-line picker, with
-- their document's number, type and date (read only), and to the
-- invoice's (3303) with the line's price as the fixed price it takes over,
-- tax, the open amount OpenSumFC, the posting accounts, the document's
-- state and supplier and the currency's format. Credit-note lines keep no
-- line state: ItStatus is empty.
