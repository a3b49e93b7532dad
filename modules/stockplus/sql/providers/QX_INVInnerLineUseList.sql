-- SysTag: QX
-- SqlTag: INVInnerLineUseList
-- rights: 3592 | guarded

-- The production material usage report's source (TInvYLTJBForm): one row
-- per line of a production issue (T0352620, object type 3526) with its
-- header's type, date, state and department, the item's class and the
-- year and month of the date. Qty is in the line unit UMCode, PackQty in
-- the line's pack unit PackUM; the report's batch converts both into the
-- item's units. It has no UMRate or DocQuarter: the batch adds them.
SELECT CAST(L.DocEntry AS bigint) * 100000 + L.DocIt AS RowID, L.DocEntry, L.DocIt, H.DocNum, H.ObjType,
       H.DocDate, H.DocStatus, YEAR(H.DocDate) AS DocYear, MONTH(H.DocDate) AS DocMonth,
       H.DeptID, D.DeptCode, P.MCID, M.MCCode, L.PartID, P.PartCode, L.FTCode, L.WHCode,
       L.UMCode, L.Qty, L.PackUM, L.PackQty, L.PackUMRate, L.ItTotal,
       L.Factor0, L.Factor1, L.Factor2, L.Factor3, L.Factor4, L.Factor5, L.Factor6, L.Factor7, L.Factor8, L.Factor9,
       L.DefProp0, L.DefProp1, L.DefProp2, L.DefProp3, L.DefProp4, L.DefProp5, L.DefProp6, L.DefProp7, L.DefProp8,
       L.DefProp9
FROM T0352620 L
INNER JOIN T0352600 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0101010 P ON P.PartID = L.PartID
LEFT JOIN T0101001 M ON M.MCID = P.MCID
LEFT JOIN T0100020 D ON D.DeptID = H.DeptID
