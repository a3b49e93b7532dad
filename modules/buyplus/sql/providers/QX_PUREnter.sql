-- SysTag: QX
-- SqlTag: PUREnter
-- rights: 3398 | guarded
SELECT CAST(H.ObjType AS bigint) * 10000000000 + H.DocEntry AS RowID, H.ObjType, H.DocEntry, H.DocNum, H.DocDate,
       H.DocStatus, CAST(COALESCE(H.StatusDesc, CASE H.DocStatus WHEN 'CG' THEN '草稿' WHEN 'AC' THEN '正文'
                 WHEN 'CL' THEN '正文-关闭' WHEN 'CA' THEN '正文-撤销' ELSE '' END) AS nvarchar(30)) AS StatusDesc,
       H.SuppCode, H.DocSuppName, H.POCode, CAST(PO.POName AS nvarchar(50)) AS POName,
       CAST(BE.EmpName AS nvarchar(50)) AS ClerkName,
       H.DocTotalFC, CAST(COALESCE(H.FormatStr, C.FormatStr) AS nvarchar(50)) AS FormatStr,
       H.Remark,
       CAST(CASE H.ObjType WHEN 3301 THEN '采购订单' WHEN 3302 THEN '采购收货' WHEN 3303 THEN '采购账单' WHEN 3304 THEN '采购退货' WHEN 3305 THEN '询价' WHEN 3307 THEN '贷项账单' WHEN 3312 THEN '以往未清收货' ELSE '' END AS nvarchar(20)) AS ObjName,
       CAST(CASE H.ObjType WHEN 3301 THEN 'PUOC' WHEN 3302 THEN 'PUDC' WHEN 3303 THEN 'PUIC' WHEN 3304 THEN 'PUTC' WHEN 3305 THEN 'PUQC' WHEN 3307 THEN 'PULC' ELSE '' END AS nvarchar(10)) AS ObjCode
FROM (
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, SuppCode, DocSuppName, POCode, BuyerID, DocTotalFC,
             DocCur, FormatStr, Remark FROM T0330100
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, SuppCode, DocSuppName, POCode, BuyerID, DocTotalFC,
             DocCur, FormatStr, Remark FROM T0330200
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, SuppCode, DocSuppName, POCode, BuyerID, DocTotalFC,
             DocCur, FormatStr, Remark FROM T0330300
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, SuppCode, DocSuppName, POCode, BuyerID, DocTotalFC,
             DocCur, FormatStr, Remark FROM T0330400
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, SuppCode, DocSuppName, POCode, BuyerID, DocTotalFC,
             DocCur, FormatStr, Remark FROM T0330500
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, SuppCode, DocSuppName, POCode, BuyerID, DocTotalFC,
             DocCur, FormatStr, Remark FROM T0330700
     ) H
LEFT JOIN T0100025 BE ON BE.EmpID = H.BuyerID
LEFT JOIN T0103020 PO ON PO.POCode = H.POCode
LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
-- One row per purchase document header of every kind (orders, receipts
-- and the opening receipts stored with them, bills, returns, supplier
-- quotations and credit notes) for the purchase document list: RowID the
-- object type and the document joined (object type x 10^10 + DocEntry),
-- stable from one load to the next; the state text as the document keeps
-- it (or the state's text when it keeps none), the kind's name and its
-- entry module code, the purchase office's name, the buyer as the clerk
-- and the document's currency format (the currency's when the document
-- has none). The total stays a plain column of the derived table, so
-- SQLite types it from the first header table's declaration.
