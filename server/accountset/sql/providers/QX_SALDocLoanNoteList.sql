-- SysTag: QX
-- SqlTag: SALDocLoanNoteList
-- rights: 8103, 8104, 8107, 8187 | guarded

SELECT L.RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, L.DocIt, L.ItNum, L.PartID, L.PartCode, L.ItDesc,
       L.UMCode, L.UMName, L.Qty, L.OpenQty, L.OpenWH, L.OpenOut, L.OReturnQty, L.WHCode, L.FTCode, L.FreeTxt,
       L.PackNo, L.BaseRef, L.OrdEntry, L.OrdIt, L.OrdRef, L.OrdDate,
       L.Price, L.ExchRate, COALESCE(L.ItStatus, '') AS ItStatus, H.DocStatus, H.CustomerID, H.DocCustName, C.FormatStr,
       -- read by the sales return's line picker and take-over (lines without a
       -- discount of their own give their price as the list price):
       L.Price AS FixPrice, 0 AS DiscPrcnt, L.TaxID, L.TaxPrcnt, L.ItTotal, L.ItTotalFC, L.PostPrice, L.CreditAcctID, L.DebitAcctID, L.ItCur, L.DeciDigit,
       L.OpenQty * COALESCE(L.Price, 0) AS OpenSumFC, L.OReturnQty * COALESCE(L.Price, 0) AS OReturnSumFC,
       -- read by the sales line lists:
       H.CustCode, CAST(SE.EmpCode AS nvarchar(20)) AS SPCode, CAST(SE.EmpName AS nvarchar(50)) AS SPName, CAST(MC.MCName AS nvarchar(50)) AS MCName, H.SOCode, H.OGCode, L.SerialNum
FROM T0810720 L INNER JOIN T0810700 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
LEFT JOIN T0100025 SE ON SE.EmpID = H.SpID
LEFT JOIN T0101010 PT ON PT.PartID = L.PartID
LEFT JOIN T0101001 MC ON MC.MCID = PT.MCID
-- 贷项账单 (sales credit note) lines offered to the sales return's line
-- picker, with their document's number, type, date, customer and state
-- (read only).
