-- The sales document header's columns every sales query row takes after its
-- DataType and RowID: the document type and its name, the document's fields
-- and every group item's key and name (H: the header table, SE CG OG SO SA
-- DC CU ID PRV: the joins of SalDocJoins.sql; the province PRV is the region
-- of level type 12 above the district of the customer's address).
       H.ObjType, CAST(CASE H.ObjType WHEN 8101 THEN '销售订单' WHEN 8102 THEN '销售发货' WHEN 8103 THEN '销售账单' WHEN 8104 THEN '销售退货' WHEN 8105 THEN '销售报价' WHEN 8106 THEN '代销发货' WHEN 8107 THEN '销售贷项' WHEN 8112 THEN '以往未清发货' WHEN 8113 THEN '以往应收款' ELSE '' END AS nvarchar(20)) AS ObjName,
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
       CAST(PRV.LevelCode AS nvarchar(100)) AS StateCode, CAST(PRV.Name AS nvarchar(100)) AS StateName,
       CAST(CU.Industry AS nvarchar(20)) AS InduCode, CAST(ID.InduDesc AS nvarchar(100)) AS InduDesc,
