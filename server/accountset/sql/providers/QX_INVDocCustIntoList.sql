-- SysTag: QX
-- SqlTag: INVDocCustIntoList
-- rights: 3513, read 3522, read 8104 | guarded

SELECT L.RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, L.DocIt, L.ItNum, L.PartID, L.PartCode, L.ItDesc,
       L.UMCode, L.UMName, L.Qty, L.OpenQty, L.OpenWH, L.OpenOut, L.OReturnQty, L.WHCode, L.FTCode, L.FreeTxt,
       L.PackNo, L.BaseRef, L.OrdEntry, L.OrdIt, L.OrdRef, L.OrdDate,
       -- read by the sales return's line picker and take-over (no prices):
       COALESCE(L.ItStatus, '') AS ItStatus, L.PostPrice, L.CreditAcctID, L.DebitAcctID, H.DocStatus, H.CustomerID,
       H.SourceName AS DocCustName
FROM T0351320 L INNER JOIN T0351300 H ON H.DocEntry = L.DocEntry
-- 销售入仓 lines offered to the stock issue's source-line picker, with
-- their document's number, type and date (read only).
