-- SysTag: QX
-- SqlTag: SALDocQuotationList
-- rights: 8105, read 8101, 8185 | guarded

SELECT L.RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, L.DocIt, L.ItNum, L.PartID, L.PartCode, L.ItDesc,
       L.VendeeNum, L.VendorNum,
       L.UMCode, L.UMName, L.PackUM, L.PackUMName, L.PackUMRate, L.PackQty, L.Qty, L.OpenQty, L.Price, L.ItTotalFC,
       CAST(ROUND(L.OpenQty * COALESCE(L.Price, 0), COALESCE(L.DeciDigit, 2)) AS numeric(19,6)) AS OpenSumFC,
       L.ItReqDate, L.ShipDate, L.OpenLock, L.ItCur, L.DeciDigit, L.FormatStr, COALESCE(L.ItStatus, '') AS ItStatus,
       L.TargetType, L.TargetRef, H.DocStatus, H.CustomerID, H.DocCustName, H.OGCode, H.SOCode,
       L.FixPrice, L.DiscPrcnt, L.InfPrice, L.FeePrice, L.BaseItPrice, L.TaxID, L.TaxPrcnt, L.TaxPrice, L.ExchRate,
       L.ItTotal, L.FTCode, L.WHCode, L.WHName, L.DefProp0, L.DefProp1, L.DefProp2, L.DefProp3, L.DefProp4, L.DefProp5,
       L.DefProp6, L.DefProp7, L.DefProp8, L.DefProp9, L.Factor0, L.Factor1, L.Factor2, L.Factor3, L.Factor4, L.Factor5,
       L.Factor6, L.Factor7, L.Factor8, L.Factor9, L.SerialNum, L.OrdEntry, L.OrdIt, L.OrdRef, L.OrdDate,
       -- read by the sales line lists:
       H.CustCode, CAST(SE.EmpCode AS nvarchar(20)) AS SPCode, CAST(SE.EmpName AS nvarchar(50)) AS SPName, CAST(MC.MCName AS nvarchar(50)) AS MCName, L.FreeTxt
FROM T0810520 L INNER JOIN T0810500 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0100025 SE ON SE.EmpID = H.SpID
LEFT JOIN T0101010 PT ON PT.PartID = L.PartID
LEFT JOIN T0101001 MC ON MC.MCID = PT.MCID
-- 销售报价 lines offered to the order's source-line picker (read only),
-- with their document's number, date, state, customer, organisation and
-- office and the open amount OpenSumFC (open quantity x price, rounded to
-- the line currency's decimals); the priced, tax, place, part-number,
-- property and factor fields the order's copy of a line takes over.
