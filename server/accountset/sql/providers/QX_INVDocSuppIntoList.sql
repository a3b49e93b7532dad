-- SysTag: QX
-- SqlTag: INVDocSuppIntoList
-- rights: 3512, read 3523, read 3302, read 3303 | guarded

SELECT L.RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, L.DocIt, L.ItNum, L.PartID, L.PartCode, L.ItDesc,
       L.UMCode, L.UMName, L.Qty, L.OpenQty, L.OpenWH, L.OpenOut, L.OReturnQty, L.WHCode, L.FTCode, L.FreeTxt,
       L.PackNo, L.BaseRef, L.OrdEntry, L.OrdIt, L.OrdRef, L.OrdDate, L.PreInvoice
FROM T0351220 L INNER JOIN T0351200 H ON H.DocEntry = L.DocEntry
-- 采购入仓 lines offered to the stock issue's source-line picker, with
-- their document's number, type and date (read only), and PreInvoice
-- (the line was received for a pre-paid invoice: the invoice's picker
-- offers only lines without it).
