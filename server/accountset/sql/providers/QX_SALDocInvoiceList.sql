-- SysTag: QX
-- SqlTag: SALDocInvoiceList
-- rights: 3522, 8101, 8102, 8103, 8104, 8105, 8106, 8107, 8108, 8109, read 3301, 8183 | guarded

SELECT L.RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, L.DocIt, L.ItNum, L.PartID, L.PartCode, L.ItDesc,
       L.UMCode, L.UMName, L.Qty, L.OpenQty, L.OpenWH, L.OpenOut, L.OReturnQty, L.WHCode, L.FTCode, L.FreeTxt,
       L.PackNo, L.BaseRef, L.OrdEntry, L.OrdIt, L.OrdRef, L.OrdDate,
       H.CustomerID, H.DocCustName, H.DocStatus, L.ItStatus, L.FixPrice, L.Price, L.ExchRate, L.DiscPrcnt,
       -- read by the sales return's line picker and take-over:
       L.TaxID, L.TaxPrcnt, L.ItTotal, L.ItTotalFC, L.PostPrice, L.CreditAcctID, L.DebitAcctID, L.ItCur, L.DeciDigit,
       L.OpenQty * COALESCE(L.Price, 0) AS OpenSumFC, L.OReturnQty * COALESCE(L.Price, 0) AS OReturnSumFC, C.FormatStr,
       -- read by the purchase order's copy of sales lines:
       L.ItReqDate,
       -- read by the sales line lists:
       H.CustCode, CAST(SE.EmpCode AS nvarchar(20)) AS SPCode, CAST(SE.EmpName AS nvarchar(50)) AS SPName, CAST(MC.MCName AS nvarchar(50)) AS MCName, H.SOCode, H.OGCode, L.SerialNum, L.DeliveryQty
FROM T0810320 L INNER JOIN T0810300 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
LEFT JOIN T0100025 SE ON SE.EmpID = H.SpID
LEFT JOIN T0101010 PT ON PT.PartID = L.PartID
LEFT JOIN T0101001 MC ON MC.MCID = PT.MCID
-- 销售账单 lines offered to the stock issue's source-line picker, with
-- their document's number, type and date (read only), and to the sales documents' last and recent prices with the
-- customer, the document's state and the line's prices.
