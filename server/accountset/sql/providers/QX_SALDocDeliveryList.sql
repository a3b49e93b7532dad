-- SysTag: QX
-- SqlTag: SALDocDeliveryList
-- rights: 3522, 8102, 8103, 8104, 8182 | guarded

SELECT L.RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, L.DocIt, L.ItNum, L.PartID, L.PartCode, L.ItDesc,
       L.UMCode, L.UMName, L.Qty, L.OpenQty, L.OpenWH, L.OpenOut, L.OReturnQty, L.WHCode, L.FTCode, L.FreeTxt,
       L.PackNo, L.BaseRef, L.OrdEntry, L.OrdIt, L.OrdRef, L.OrdDate,
       L.Price, COALESCE(L.ItStatus, '') AS ItStatus, H.DocStatus, H.CustomerID, H.DocCustName, C.FormatStr,
       -- read by the sales return's line picker and take-over (lines without a
       -- discount of their own give their price as the list price):
       L.Price AS FixPrice, 0 AS DiscPrcnt, L.ExchRate, L.TaxID, L.TaxPrcnt, L.ItTotal, L.ItTotalFC, L.PostPrice, L.CreditAcctID, L.DebitAcctID, L.ItCur, L.DeciDigit,
       L.OpenQty * COALESCE(L.Price, 0) AS OpenSumFC, L.OReturnQty * COALESCE(L.Price, 0) AS OReturnSumFC,
       -- read by the sales line lists:
       H.CustCode, CAST(SE.EmpCode AS nvarchar(20)) AS SPCode, CAST(SE.EmpName AS nvarchar(50)) AS SPName, CAST(MC.MCName AS nvarchar(50)) AS MCName, H.SOCode, H.OGCode, L.SerialNum, L.InvoiceQty
FROM T0810220 L INNER JOIN T0810200 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
LEFT JOIN T0100025 SE ON SE.EmpID = H.SpID
LEFT JOIN T0101010 PT ON PT.PartID = L.PartID
LEFT JOIN T0101001 MC ON MC.MCID = PT.MCID
-- 销售发货 lines offered to the stock issue's source-line picker, with
-- their document's number, type and date (read only).
-- The sales documents' recent-price dialog reads the same rows with the
-- price, the line and document status, the customer and the currency's
-- display format.
