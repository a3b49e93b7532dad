-- The purchase document header's type and its name, entry, number, date,
-- state and the state's text every purchase query row takes after its
-- DataType and RowID (H: the header table).
       H.ObjType, CAST(CASE H.ObjType WHEN 3301 THEN '采购订单' WHEN 3302 THEN '采购收货' WHEN 3303 THEN '采购账单' WHEN 3312 THEN '以往未清收货' ELSE '' END AS nvarchar(20)) AS ObjName,
       H.DocEntry, H.DocNum, H.DocDate, H.DocStatus,
       CAST(COALESCE(H.StatusDesc, CASE H.DocStatus WHEN 'CG' THEN '草稿' WHEN 'AC' THEN '正文' WHEN 'CL' THEN '正文-关闭' WHEN 'CA' THEN '正文-撤销' ELSE '' END) AS nvarchar(30)) AS StatusDesc,
