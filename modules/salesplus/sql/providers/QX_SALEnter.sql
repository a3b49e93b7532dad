-- SysTag: QX
-- SqlTag: SALEnter
-- rights: 8198 | guarded
SELECT CAST(H.ObjType AS bigint) * 10000000000 + H.DocEntry AS RowID, H.ObjType, H.DocEntry, H.DocNum, H.DocDate,
       H.DocStatus, CAST(COALESCE(H.StatusDesc, CASE H.DocStatus WHEN 'CG' THEN '草稿' WHEN 'AC' THEN '正文'
                 WHEN 'CL' THEN '正文-关闭' WHEN 'CA' THEN '正文-撤销' ELSE '' END) AS nvarchar(30)) AS StatusDesc,
       H.CustCode, H.DocCustName, H.SOCode, CAST(SO.SOName AS nvarchar(50)) AS SOName,
       CAST(SE.EmpCode AS nvarchar(20)) AS SPCode, CAST(SE.EmpName AS nvarchar(50)) AS SPName,
       H.DocTotalFC, CAST(COALESCE(H.FormatStr, C.FormatStr) AS nvarchar(50)) AS FormatStr,
       H.Remark,
       CAST(CASE H.ObjType WHEN 8101 THEN '销售订单' WHEN 8102 THEN '销售发货' WHEN 8103 THEN '销售账单' WHEN 8104 THEN '销售退货' WHEN 8105 THEN '销售报价' WHEN 8106 THEN '代销发货' WHEN 8107 THEN '销售贷项' WHEN 8108 THEN '预留账单' WHEN 8109 THEN '零售单' WHEN 8112 THEN '以往未清发货' ELSE '' END AS nvarchar(20)) AS ObjName,
       CAST(CASE H.ObjType WHEN 8101 THEN 'SPOC' WHEN 8102 THEN 'SPDC' WHEN 8103 THEN 'SPIC' WHEN 8104 THEN 'SPTC' WHEN 8105 THEN 'SPQC' WHEN 8106 THEN 'SPFE' WHEN 8107 THEN 'SPLC' WHEN 8108 THEN 'SPPC' WHEN 8109 THEN 'SPBC' WHEN 8112 THEN 'SPID' ELSE '' END AS nvarchar(10)) AS ObjCode
FROM (
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, CustCode, DocCustName, SOCode, SpID, DocTotalFC,
             DocCur, FormatStr, Remark FROM T0810100
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, CustCode, DocCustName, SOCode, SpID, DocTotalFC,
             DocCur, FormatStr, Remark FROM T0810200
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, CustCode, DocCustName, SOCode, SpID, DocTotalFC,
             DocCur, FormatStr, Remark FROM T0810300
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, CustCode, DocCustName, SOCode, SpID, DocTotalFC,
             DocCur, FormatStr, Remark FROM T0810400
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, CustCode, DocCustName, SOCode, SpID, DocTotalFC,
             DocCur, FormatStr, Remark FROM T0810500
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, CustCode, DocCustName, SOCode, SpID, DocTotalFC,
             DocCur, FormatStr, Remark FROM T0810600
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, CustCode, DocCustName, SOCode, SpID, DocTotalFC,
             DocCur, FormatStr, Remark FROM T0810700
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, CustCode, DocCustName, SOCode, SpID, DocTotalFC,
             DocCur, FormatStr, Remark FROM T0810800
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, CustCode, DocCustName, SOCode, SpID, DocTotalFC,
             DocCur, FormatStr, Remark FROM T0810900
     ) H
LEFT JOIN T0100025 SE ON SE.EmpID = H.SpID
LEFT JOIN T0108104 SO ON SO.SOCode = H.SOCode
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
-- One row per sales document header of every kind (orders, deliveries
-- and the opening open deliveries stored with them, invoices, returns,
-- quotations, consignment deliveries, credit notes, pre-billing documents
-- and retail sales) for the sales document list: RowID the object type
-- and the document joined (object type x 10^10 + DocEntry), stable from
-- one load to the next; the state text as the document keeps it (or the
-- state's text when it keeps none), the kind's name and its entry module
-- code, the salesperson's code and name, the office's name and the
-- document's currency format (the currency's when the document has
-- none). The total stays a plain column of the derived table: SQLite
-- types it from the first header table's declaration (a computed or
-- CAST column it would type from the first row's value, and a first
-- NULL would make it text).
