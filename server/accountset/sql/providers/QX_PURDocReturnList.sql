-- SysTag: QX
-- SqlTag: PURDocReturnList
-- rights: 3523, read 3302, read 3307 | guarded

SELECT L.RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, L.DocIt, L.ItNum, L.PartID, L.PartCode, L.ItDesc,
       L.UMCode, L.UMName, L.Qty, L.OpenQty, L.OpenWH, L.OpenOut, L.OReturnQty, L.WHCode, L.FTCode, L.FreeTxt,
       L.PackNo, L.BaseRef, L.OrdEntry, L.OrdIt, L.OrdRef, L.OrdDate, L.Price,
       L.Price AS FixPrice, L.ItCur, L.ExchRate, L.DiscPrcnt, L.BaseItPrice, L.TaxID, L.TaxPrcnt, L.TaxPrice,
       L.ItTotal, L.ItTotalFC, L.PackUM, L.PackUMName, L.PackUMRate, L.PackQty, L.BaseType, L.BaseEntry, L.BaseIt,
       L.DebitAcctID, L.CreditAcctID, '' AS ItStatus, L.OpenQty * COALESCE(L.Price, 0) AS OpenSumFC,
       H.DocStatus, H.SupplierID, H.DocSuppName, H.DeciDigit, C.FormatStr
FROM T0330420 L INNER JOIN T0330400 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
-- 采购退货 lines offered to the stock issue's source-line picker, with
-- their document's number, type and date, and to the receipt's (3302) and
-- the credit note's (3307) with the line's price (the fixed price a
-- receipt takes over), discount, tax, totals and packs, the open amount
-- OpenSumFC (OpenQty at the line price), currency, base type, posting
-- accounts, the document's state and supplier and the currency's format
-- (read only). Return lines keep no line state: ItStatus is empty.
