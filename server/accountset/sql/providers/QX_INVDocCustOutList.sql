-- SysTag: QX
-- SqlTag: INVDocCustOutList
-- rights: 3522, 8102, 8103, 8106, 8107 | guarded
SELECT CAST(L.DocEntry AS bigint) * 100000 + L.DocIt AS RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, L.DocIt,
       L.ItNum, L.PartID, L.PartCode, L.ItDesc, L.UMCode, L.UMName, L.PackUM, L.PackUMName, L.PackUMRate, L.PackQty,
       L.PackQtyToInt, L.QtyDecimal, L.Qty, L.OpenQty, L.WHCode, L.FTCode, L.FreeTxt, L.BaseRef, L.OrdEntry, L.OrdIt,
       L.OrdRef, L.OrdDate, L.Price, L.Price AS FixPrice, CAST(0 AS numeric(19,6)) AS DiscPrcnt, L.ExchRate, L.ItTotal,
       L.ItTotalFC, L.ItCur, L.DeciDigit, L.FormatStr,
       L.SerialNum, L.SerialBegin, L.SerialEnd, L.BatchNo, L.BatchBegin, L.BatchEnd, L.BatchDays,
       CAST(L.BaseType AS nvarchar(10)) AS BaseType,
       CAST(NULL AS numeric(19,6)) AS PostPrice, CAST(NULL AS int) AS CreditAcctID, CAST(NULL AS int) AS DebitAcctID,
       CAST(ROUND(L.OpenQty * COALESCE(L.Price, 0), COALESCE(L.DeciDigit, 2)) AS numeric(19,6)) AS OpenSumFC,
       COALESCE(L.ItStatus, '') AS ItStatus, H.DocStatus, H.CustomerID, H.SourceName AS DocCustName, L.PreInvoice
FROM T0352220 L INNER JOIN T0352200 H ON H.DocEntry = L.DocEntry
-- 销售出仓 lines (3522) as the deliveries' line picker reads them (read
-- only): BaseType the type of the issue line's own source, as text (the
-- delivery's price rule asks whether it is "8101"). Issue lines keep no
-- posting cost: PostPrice and the accounts are empty. RowID is DocEntry x
-- 100000 + DocIt (issue lines carry no row id of their own). PreInvoice
-- marks a line issued for a pre-invoice: the invoice's pickers skip it.
