-- SysTag: QX
-- SqlTag: PURDocReceiptList
-- rights: 3302, read 3301, read 3303, read 3304 | guarded

SELECT L.RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, L.DocIt, L.ItNum, L.PartID, L.PartCode, L.ItDesc,
       L.UMCode, L.UMName, L.Qty, L.OpenQty, L.OpenWH, L.OReturnQty, L.WHCode, L.FTCode, L.Price, L.ItCur,
       L.ExchRate, L.FixPrice, L.DiscPrcnt, L.BaseItPrice, L.TaxID, L.TaxPrcnt, L.TaxPrice, L.ItTotal,
       L.ItTotalFC, L.PackUM, L.PackUMName, L.PackUMRate, L.PackQty, L.BaseType, L.BaseEntry, L.BaseIt, L.BaseRef, L.OrdEntry, L.OrdIt, L.OrdRef, '' AS ItStatus,
       L.OpenQty * COALESCE(L.Price, 0) AS OpenSumFC, L.FreeTxt, L.PackNo, L.DebitAcctID, L.CreditAcctID, H.DeciDigit,
       H.DocStatus, H.SupplierID, H.DocSuppName, H.POCode, H.BuyerID, C.FormatStr
FROM T0330220 L INNER JOIN T0330200 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
-- 采购收货 lines as later purchase documents read them (read only; the
-- order's price history, the invoice's picker), with the open amount
-- OpenSumFC (OpenQty at the line price), the line's fixed price, discount,
-- price parts, tax and totals (an invoice taking the line takes its price),
-- the receipt's number, date, state and supplier and the currency's format:
-- the purchase order's price history reads them. Receipt lines keep no
-- line state: ItStatus is empty on every line, so the callers' "ItStatus
-- <> '0'" keeps them all and the header's DocStatus tells drafts apart.
