-- SysTag: QX
-- SqlTag: PURDocRequisitionList
-- rights: 3301 | guarded

SELECT L.RowID, L.DocEntry, H.DocNum, H.DocDate, L.DocIt, L.ItNum, COALESCE(L.ItStatus, '') AS ItStatus, L.PartID,
       L.PartCode, L.ItDesc, L.MCName, L.FTCode, L.UMCode, L.UMName, L.Qty, L.OpenQty, L.PurPrice, L.Price, L.DemDate,
       L.PurDate, L.SupplierID, L.SuppCode, L.UseDesc, L.DefProp0, L.DefProp1, L.DefProp2, L.DefProp3, L.DefProp4,
       L.DefProp5, L.DefProp6, L.DefProp7, L.DefProp8, L.DefProp9, H.DocStatus
FROM T0330820 L INNER JOIN T0330800 H ON H.DocEntry = L.DocEntry
-- 采购申请 lines as the purchase order's picker reads them (read only):
-- what is left to order (OpenQty, in the line unit) with the requisition's
-- number and state, the suggested supplier, the prices and dates.
