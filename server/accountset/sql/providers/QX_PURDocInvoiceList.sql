-- SysTag: QX
-- SqlTag: PURDocInvoiceList
-- rights: 3523, read 3302, read 3304, read 3307 | guarded

SELECT L.RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, L.DocIt, L.ItNum, L.PartID, L.PartCode, L.ItDesc,
       L.UMCode, L.UMName, L.Qty, L.OpenQty, L.OpenWH, L.OpenOut, L.OReturnQty, L.WHCode, L.FTCode, L.FreeTxt,
       L.PackNo, L.BaseRef, L.OrdEntry, L.OrdIt, L.OrdRef, L.OrdDate, L.Price, L.Price AS FixPrice, L.TaxID,
       L.TaxPrcnt, L.ItTotal, L.ItCur, L.ExchRate, L.ItTotalFC,
       L.OpenQty * COALESCE(L.Price, 0) AS OpenSumFC,
       L.OReturnQty * COALESCE(L.Price, 0) AS OReturnSumFC, L.DiscPrcnt, L.BaseItPrice, L.TaxPrice, L.PackUM,
       L.PackUMName, L.PackUMRate, L.PackQty, L.BaseType, L.BaseEntry, L.BaseIt, L.DebitAcctID, L.CreditAcctID,
       L.ToCustomer, '' AS ItStatus, H.DocStatus, H.SupplierID, H.DocSuppName, H.PreInvoice, H.UpdOpening, H.IntoOpening,
       H.ReturnOpening, H.DeciDigit, C.FormatStr
FROM T0330320 L INNER JOIN T0330300 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
-- 采购账单 lines offered to the source-line pickers of the stock issue
-- (3523) and of the receipt (3302, pre-paid invoices), with their
-- document's number, type, date, state, supplier and pre-invoice mark, the
-- open amount OpenSumFC (OpenQty at the line price) and the currency's
-- format (read only), and to the return's and credit note's (3304, 3307)
-- with the returnable amount OReturnSumFC (OReturnQty at the line price)
-- and the document's progress flags. Invoice lines keep no line state: ItStatus is empty.
-- Their price is the fixed price a receipt takes over (FixPrice).
