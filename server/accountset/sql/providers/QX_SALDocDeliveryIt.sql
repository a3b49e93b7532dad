-- SysTag: QX
-- SqlTag: SALDocDeliveryIt
-- rights: 3522 | guarded

SELECT L.RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, L.DocIt, L.ItNum, L.PartID, L.PartCode, L.ItDesc,
       L.UMCode, L.UMName, L.Qty, L.OpenQty, L.OpenWH, L.OpenOut, L.OReturnQty, L.WHCode, L.FTCode, L.FreeTxt,
       L.PackNo, L.BaseRef, L.OrdEntry, L.OrdIt, L.OrdRef, L.OrdDate
FROM T0810220 L INNER JOIN T0810200 H ON H.DocEntry = L.DocEntry
-- The source-line picker's list before a source kind is chosen: the
-- 销售发货 lines (read only).
