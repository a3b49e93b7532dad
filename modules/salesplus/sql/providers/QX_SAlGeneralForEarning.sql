-- SysTag: QX
-- SqlTag: SAlGeneralForEarning
-- rights: 8163 | guarded
SELECT CAST(0 AS int) AS DataType, CAST(H.DocEntry AS nvarchar(38)) AS RowID,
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
        H.DlvStatus, H.PreInvoice, H.DocGathering, H.DocGatheringFC,
       H.NetTotal, H.NetTotalFC, H.FeeSum, H.FeeSumFC, H.TaxSum, H.TaxSumFC, H.DocTotal, H.DocTotalFC,
       CAST(COALESCE(H.FormatStr, C.FormatStr) AS nvarchar(40)) AS FormatStr
FROM T0810300 H
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
LEFT JOIN T0100025 SE ON SE.EmpID = H.SpID
LEFT JOIN T0108104 SO ON SO.SOCode = H.SOCode
LEFT JOIN T0108101 OG ON OG.OGCode = H.OGCode
LEFT JOIN T0108011 CG ON CG.CustGroupID = H.CustGroupID
LEFT JOIN T0108103 SA ON SA.SACode = H.SACode
LEFT JOIN T0108102 DC ON DC.DCCode = H.DCCode
LEFT JOIN T0108010 CU ON CU.CustomerID = H.CustomerID
LEFT JOIN T0100007 ID ON ID.InduCode = CU.Industry
-- 销售账单 headers for the sales summary query (销售概要, read only): one row
-- per document with DataType 0 and the document's entry as a stable text
-- key, the document's fields, every group item's key and name, the
-- document-level amount pairs (net, fees, tax, total) in home currency and
-- in the document's currency (suffix FC) and the display format of the
-- document's currency. The amounts are the document's as stored; no sign
-- is added. The province is not kept in the customer file: StateCode and
-- StateName are empty.
