-- SysTag: QX
-- SqlTag: SALDocReturnList
-- rights: 8102, 8104, 8107, 8184 | guarded
SELECT CAST(L.DocEntry AS bigint) * 100000 + L.DocIt AS RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, L.DocIt,
       L.ItNum, L.PartID, L.PartCode, L.ItDesc, L.UMCode, L.UMName, L.PackUM, L.PackUMName, L.PackUMRate, L.PackQty,
       L.PackQtyToInt, L.QtyDecimal, L.Qty, L.OpenQty, L.WHCode, L.FTCode, L.BaseRef, L.OrdEntry, L.OrdIt, L.OrdRef,
       L.OrdDate, L.FixPrice, L.DiscPrcnt, L.Price, L.ExchRate, L.TaxID, L.TaxPrcnt, L.ItTotal, L.ItTotalFC,
       L.PostPrice, L.CreditAcctID, L.DebitAcctID, L.ItCur, L.DeciDigit, L.ItReqDate, L.DeliveryQty,
       CAST(L.BaseType AS nvarchar(10)) AS BaseType,
       CAST(ROUND(L.OpenQty * COALESCE(L.Price, 0), COALESCE(L.DeciDigit, 2)) AS numeric(19,6)) AS OpenSumFC,
       COALESCE(L.ItStatus, '') AS ItStatus, H.DocStatus, H.CustomerID, H.DocCustName, H.OGCode, H.SOCode,
       C.FormatStr,
       -- read by the sales line lists:
       H.CustCode, CAST(SE.EmpCode AS nvarchar(20)) AS SPCode, CAST(SE.EmpName AS nvarchar(50)) AS SPName, CAST(MC.MCName AS nvarchar(50)) AS MCName, L.SerialNum, L.InvoiceQty
FROM T0810420 L INNER JOIN T0810400 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
LEFT JOIN T0100025 SE ON SE.EmpID = H.SpID
LEFT JOIN T0101010 PT ON PT.PartID = L.PartID
LEFT JOIN T0101001 MC ON MC.MCID = PT.MCID
-- 销售退货 lines as the deliveries' line picker reads them (read only): an
-- exchange delivers what is open of a returned line. Return lines carry no
-- row id of their own: RowID is DocEntry x 100000 + DocIt, unique while a
-- return has fewer than 100000 lines.
