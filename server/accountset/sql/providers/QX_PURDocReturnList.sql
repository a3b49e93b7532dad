-- SysTag: QX
-- SqlTag: PURDocReturnList
-- rights: 3523, read 3302 | guarded

SELECT L.RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, L.DocIt, L.ItNum, L.PartID, L.PartCode, L.ItDesc,
       L.UMCode, L.UMName, L.Qty, L.OpenQty, L.OpenWH, L.OpenOut, L.OReturnQty, L.WHCode, L.FTCode, L.FreeTxt,
       L.PackNo, L.BaseRef, L.OrdEntry, L.OrdIt, L.OrdRef, L.OrdDate, L.Price,
       L.Price AS FixPrice, L.ItCur, L.ExchRate, L.BaseType, L.DebitAcctID, L.CreditAcctID
FROM T0330420 L INNER JOIN T0330400 H ON H.DocEntry = L.DocEntry
-- 采购退货 lines offered to the stock issue's source-line picker, with
-- their document's number, type and date, and to the receipt's (3302)
-- with the line's price (the fixed price a receipt takes over), currency,
-- base type and posting accounts (read only).
