-- SysTag: QX
-- SqlTag: SALDocRetailList
-- rights: 8189 | guarded
SELECT L.RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, L.DocIt, L.ItNum, L.PartID, L.PartCode, L.ItDesc,
       L.UMCode, L.UMName, L.Qty, L.OpenQty, L.WHCode, L.FTCode, L.FreeTxt, L.Price, L.ItTotal, L.ItTotalFC, L.ItCur,
       L.DeciDigit, COALESCE(L.ItStatus, '') AS ItStatus, H.DocStatus, H.CustomerID, H.CustCode, H.DocCustName,
       H.SOCode, H.OGCode, L.SerialNum, C.FormatStr,
       CAST(SE.EmpCode AS nvarchar(20)) AS SPCode, CAST(SE.EmpName AS nvarchar(50)) AS SPName,
       CAST(MC.MCName AS nvarchar(50)) AS MCName
FROM T0810920 L INNER JOIN T0810900 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
LEFT JOIN T0100025 SE ON SE.EmpID = H.SpID
LEFT JOIN T0101010 PT ON PT.PartID = L.PartID
LEFT JOIN T0101001 MC ON MC.MCID = PT.MCID
-- 零售单 lines for the sales line lists (read only), with their
-- document's number, type, date, state, customer, office and
-- organisation, the salesperson's code and name, the item's class name
-- and the currency's display format.
