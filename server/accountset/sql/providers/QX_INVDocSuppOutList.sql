-- SysTag: QX
-- SqlTag: INVDocSuppOutList
-- rights: 3523, read 3304, read 3307 | guarded

SELECT CAST(L.DocEntry AS bigint) * 100000 + L.DocIt AS RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, L.DocIt, L.ItNum, L.PartID, L.PartCode, L.ItDesc,
       L.UMCode, L.UMName, L.Qty, L.OpenQty, L.WHCode, L.FTCode, L.FreeTxt, L.BaseRef, L.OrdEntry, L.OrdIt,
       L.OrdRef, L.OrdDate, L.Price, L.PreInvoice, '' AS ItStatus, H.DocStatus, H.SupplierID
FROM T0352320 L INNER JOIN T0352300 H ON H.DocEntry = L.DocEntry
-- 采购出仓 lines offered to the source-line pickers of the purchase return
-- (3304) and credit note (3307), with their document's number, type, date,
-- state and supplier and PreInvoice (the line was issued for a credit note
-- to be refunded: the credit note's picker offers only lines without it).
-- Stock issue lines keep no line state: ItStatus is empty (read only).
-- RowID is DocEntry x 100000 + DocIt (the line table keeps no row key).
