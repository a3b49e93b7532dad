-- SysTag: QX
-- SqlTag: PurGeneralForOrder
-- rights: 3362 | guarded
SELECT CAST(0 AS int) AS DataType, CAST(H.DocEntry AS nvarchar(38)) AS RowID,
       H.ObjType, CAST(CASE H.ObjType WHEN 3301 THEN '采购订单' WHEN 3302 THEN '采购收货' WHEN 3303 THEN '采购账单' WHEN 3312 THEN '以往未清收货' ELSE '' END AS nvarchar(20)) AS ObjName,
       H.DocEntry, H.DocNum, H.DocDate, H.DocStatus,
       CAST(COALESCE(H.StatusDesc, CASE H.DocStatus WHEN 'CG' THEN '草稿' WHEN 'AC' THEN '正文' WHEN 'CL' THEN '正文-关闭' WHEN 'CA' THEN '正文-撤销' ELSE '' END) AS nvarchar(30)) AS StatusDesc,
       H.DocCur, H.JrnlID, H.IncludeTax, H.Remark,
{sql: modules/buyplus/sql/fragments/PurDocColumns.sql}
       H.DlvStatus, H.InvoStatus, H.UpdOpening,
       H.NetTotal, H.NetTotalFC, H.FeeSum, H.FeeSumFC, H.TaxSum, H.TaxSumFC, H.DocTotal, H.DocTotalFC,
       H.DocBalance, H.DocBalanceFC, H.DocPayment, H.DocPaymentFC,
       CAST(COALESCE(H.FormatStr, C.FormatStr) AS nvarchar(40)) AS FormatStr
FROM T0330100 H
{sql: modules/buyplus/sql/fragments/PurDocJoins.sql}
-- 采购订单 for the purchase summary query (采购概要, read only): one row per
-- document with DataType 0 and the document's id as a stable text key,
-- the document's fields, every group item's key and name (supplier,
-- supplier group, purchase department, buyer, province, document type),
-- the amount pairs in home currency and in the document's currency (suffix
-- FC), the follow-up letters and the display format of the document's
-- currency. The group keys are plain columns or CASTs of columns, so the
-- list's ORDER BY and the engine's GROUP BY over this SQL compare them by
-- the same collation. The supplier file keeps no province: StateCode and
-- StateName are empty.
