-- SysTag: QX
-- SqlTag: SAlDetailForDelivery
-- rights: 8174 | guarded
SELECT CAST(0 AS int) AS DataType, CAST(L.RowID AS nvarchar(38)) AS RowID,
       H.ObjType, CAST(CASE H.ObjType WHEN 8101 THEN '销售订单' WHEN 8102 THEN '销售发货' WHEN 8103 THEN '销售账单' WHEN 8104 THEN '销售退货' WHEN 8105 THEN '销售报价' ELSE '' END AS nvarchar(20)) AS ObjName,
       H.DocEntry, H.DocNum, H.DocDate, H.DocStatus,
       CAST(COALESCE(H.StatusDesc, CASE H.DocStatus WHEN 'CG' THEN '草稿' WHEN 'AC' THEN '正文' WHEN 'CL' THEN '正文-关闭' WHEN 'CA' THEN '正文-撤销' ELSE '' END) AS nvarchar(30)) AS StatusDesc,
       H.DocCur, H.JrnlID, H.IncludeTax, H.Remark,
       H.CustCode, H.DocCustName,
       H.CustGroupID, CAST(CG.CustGroupName AS nvarchar(50)) AS CustGroupName,
       H.OGCode, CAST(OG.OGName AS nvarchar(50)) AS OGName,
       H.SOCode, CAST(SO.SOName AS nvarchar(50)) AS SOName,
       CAST(SE.EmpCode AS nvarchar(20)) AS SpCode, CAST(SE.EmpName AS nvarchar(50)) AS SpName,
       H.SACode, CAST(SA.SAName AS nvarchar(32)) AS SAName,
       H.DCCode, CAST(DC.DCName AS nvarchar(32)) AS DCName,
       CAST(NULL AS nvarchar(20)) AS StateCode, CAST(NULL AS nvarchar(50)) AS StateName,
       CAST(CU.Industry AS nvarchar(20)) AS InduCode, CAST(ID.InduDesc AS nvarchar(100)) AS InduDesc,
       L.WHCode, CAST(WH.WHName AS nvarchar(50)) AS WHName,
       L.PartCode, CAST(COALESCE(PT.PartDesc, L.ItDesc) AS nvarchar(200)) AS PartDesc,
       CAST(MC.MCCode AS nvarchar(20)) AS MCCode, CAST(MC.MCName AS nvarchar(50)) AS MCName,
       L.DocIt, L.ItNum, L.ItDesc, L.UMName, L.ItStatus, L.Qty,
       CAST(L.Price * COALESCE(H.DocRate, 1) AS numeric(19,6)) AS Price, L.Price AS PriceFC,
       L.ItTotal, L.ItTotalFC, L.TaxTotal, L.TaxTotalFC, L.TaxSum, L.TaxSumFC, L.OpenSum, L.OpenSumFC,
       L.DistrbSum, L.DistrbSumFC, L.GrosProfit, L.GrosProfitFC,
       CAST(COALESCE(H.FormatStr, C.FormatStr) AS nvarchar(40)) AS FormatStr
FROM T0810220 L INNER JOIN T0810200 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
LEFT JOIN T0100025 SE ON SE.EmpID = H.SpID
LEFT JOIN T0108104 SO ON SO.SOCode = H.SOCode
LEFT JOIN T0108101 OG ON OG.OGCode = H.OGCode
LEFT JOIN T0108011 CG ON CG.CustGroupID = H.CustGroupID
LEFT JOIN T0108103 SA ON SA.SACode = H.SACode
LEFT JOIN T0108102 DC ON DC.DCCode = H.DCCode
LEFT JOIN T0108010 CU ON CU.CustomerID = H.CustomerID
LEFT JOIN T0100007 ID ON ID.InduCode = CU.Industry
LEFT JOIN T0101010 PT ON PT.PartID = L.PartID
LEFT JOIN T0101001 MC ON MC.MCID = PT.MCID
LEFT JOIN T0100030 WH ON WH.FTCode = L.FTCode AND WH.WHCode = L.WHCode
-- 销售发货 lines for the sales detail query (销售明细, read only): one row per
-- line with DataType 0 and the line's RowID as a stable text key, the
-- document's fields, every group item's key and name (customer, customer
-- group, organisation, office, salesperson, area, channel, province,
-- document type, industry, warehouse, item and item class), the amount
-- pairs in home currency and in the document's currency (suffix FC) and
-- the display format of the document's currency. The group keys are plain
-- columns or CASTs of columns, so the list's ORDER BY and the engine's
-- GROUP BY over this SQL compare them by the same collation. The province
-- is not kept in the customer file: StateCode and StateName are empty.
