-- SysTag: QX
-- SqlTag: SALDocOrderList
-- rights: 3522, 8101, 8102, 8103, read 3301, read 8106, read 8108, 8181 | guarded

SELECT L.RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, L.DocIt, L.ItNum, L.PartID, L.PartCode, L.ItDesc,
       L.UMCode, L.UMName, L.PackUM, L.PackUMName, L.PackUMRate, L.PackQty, L.Qty, L.OpenQty, L.OpenWH, L.OpenOut,
       L.OReturnQty, L.WHCode, L.FTCode, L.FreeTxt, L.PackNo, L.BaseRef, L.OrdEntry, L.OrdIt, L.OrdRef, L.OrdDate,
       L.Price, L.ItTotalFC, L.ItCur, L.DeciDigit, L.ItReqDate, L.ShipDate,
       CAST(ROUND(L.OpenQty * COALESCE(L.Price, 0), COALESCE(L.DeciDigit, 2)) AS numeric(19,6)) AS OpenSumFC,
       L.DeliveryQty, L.DeliveryPack, L.InvoiceQty, L.InvoicePack, L.ReturnQty, L.ReturnPack, L.AllocatedQty,
       L.MakeQty, L.MakePackQty, L.MakeEnter, L.MakePackEnter, L.MakeEnterRate, L.PurQty, L.OpenPurQty,
       COALESCE(L.ItStatus, '') AS ItStatus, H.DocStatus, H.CustomerID, H.DocCustName, H.OGCode, H.SOCode,
       H.DlvStatus, H.InvoStatus, C.FormatStr, L.BaseType, L.BaseCreditAcctID, L.BaseDebitAcctID, L.FixPrice,
       L.DiscPrcnt, L.ExchRate, L.TaxID, L.TaxPrcnt, L.ItTotal, L.PackQtyToInt, L.QtyDecimal,
       L.Factor0, L.Factor1, L.Factor2, L.Factor3, L.Factor4, L.Factor5, L.Factor6, L.Factor7, L.Factor8, L.Factor9,
       L.WHName, L.SerialNum, L.DefProp0, L.DefProp1, L.DefProp2, L.DefProp3, L.DefProp4, L.DefProp5, L.DefProp6,
       L.DefProp7, L.DefProp8, L.DefProp9, L.PreBillQty,
       S.FTCurr, S.FTUM, CAST(CASE WHEN COALESCE(L.PackUMRate, 0) = 0 THEN NULL ELSE S.FTCurr / L.PackUMRate END AS numeric(19,6)) AS FTCurrPack,
       -- read by the sales line lists:
       H.CustCode, CAST(SE.EmpCode AS nvarchar(20)) AS SPCode, CAST(SE.EmpName AS nvarchar(50)) AS SPName, CAST(MC.MCName AS nvarchar(50)) AS MCName
FROM T0810120 L INNER JOIN T0810100 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
LEFT JOIN T0101015 S ON S.FTPartID = L.PartID AND S.FTFTCode = L.FTCode
LEFT JOIN T0100025 SE ON SE.EmpID = H.SpID
LEFT JOIN T0101010 PT ON PT.PartID = L.PartID
LEFT JOIN T0101001 MC ON MC.MCID = PT.MCID
-- 销售订单 lines as later documents read them (read only): the stock
-- issue's source-line picker, the recent-price dialog and the sales
-- documents that take order lines, with their document's number, type,
-- date, state, customer, organisation and office, every follow-up
-- quantity (delivered, invoiced, returned, allocated, made, purchased,
-- pre-billed), the open amount OpenSumFC (open quantity x price, rounded
-- to the line currency's decimals), the currency's display format, and
-- what the pre-billing document copies besides (warehouse name, serial
-- string, property values).
