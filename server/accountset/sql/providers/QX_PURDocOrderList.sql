-- SysTag: QX
-- SqlTag: PURDocOrderList
-- rights: 3301, read 3302, read 3303 | guarded

SELECT L.RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, H.DocType, L.DocIt, L.ItNum, L.PartID, L.PartCode,
       L.ItDesc, L.UMCode, L.UMName, L.PurUM, L.PackUM, L.PackUMName, L.PackUMRate, L.PackQty, L.Qty,
       CASE WHEN L.ItStatus = 'A' THEN 0 ELSE L.OpenQty END AS OpenQty, L.ReceiveQty, L.ReceivePack, L.InvoiceQty,
       L.InvoicePack, L.ReturnQty, L.ReturnPack, L.WHCode, L.FTCode, L.Price, L.FixPrice, L.DiscPrcnt, L.InfPrice,
       L.FeePrice, L.BaseItPrice, L.TaxID, L.TaxPrcnt, L.TaxPrice, L.ItTotal, L.ItTotalFC, L.OpenSumFC, L.ItCur, L.ExchRate,
       L.DeciDigit, L.ItReqDate, L.BaseType, L.BaseEntry, L.BaseIt, L.BaseRef, L.ToCustomer,
       COALESCE(L.ItStatus, '') AS ItStatus, H.DocStatus, H.SupplierID, H.SuppCode, H.DocSuppName, H.POCode,
       H.BuyerID, H.DlvStatus, H.InvoStatus, H.CustomerID, C.FormatStr
FROM T0330120 L INNER JOIN T0330100 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
-- 采购订单 lines as later purchase documents read them (read only): what no
-- receipt took yet (OpenQty; 0 on a line cancelled by an order change),
-- the follow-up quantities, the source reference and the order's number,
-- type, state, supplier, office and buyer, with the currency's format and
-- the line's prices, discount and tax that a receipt takes over.
