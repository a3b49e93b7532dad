-- SysTag: QX
-- SqlTag: PurGeneralForPayout
-- rights: 3363, 3350, 3351, 3352 | guarded
SELECT CAST(0 AS int) AS DataType, CAST(H.DocEntry AS nvarchar(38)) AS RowID,
{sql: modules/buyplus/sql/fragments/PurDocHead.sql}
       H.DocCur, H.JrnlID, H.IncludeTax, H.PreInvoice, H.Remark,
{sql: modules/buyplus/sql/fragments/PurDocColumns.sql}
       H.DlvStatus, H.UpdOpening,
       H.NetTotal, H.NetTotalFC, H.FeeSum, H.FeeSumFC, H.TaxSum, H.TaxSumFC, H.DocTotal, H.DocTotalFC,
       H.DocBalance, H.DocBalanceFC, H.DocPayment, H.DocPaymentFC,
       H.OpenDlvBalance, CAST(H.OpenDlvBalance / COALESCE(NULLIF(H.DocRate, 0), 1) AS numeric(19,6)) AS OpenDlvBalanceFC,
       CAST(COALESCE(H.FormatStr, C.FormatStr) AS nvarchar(40)) AS FormatStr,
       H.DiscSum, H.DiscSumFC, H.Rounding, H.RoundingFC,
{sql: modules/buyplus/sql/fragments/PurHeadAnalysis.sql}
FROM T0330300 H
{sql: modules/buyplus/sql/fragments/PurDocJoins.sql}
-- 采购账单 for the purchase summary query (采购概要, read only): one row per
-- document with DataType 0 and the document's id as a stable text key,
-- the document's fields, every group item's key and name (supplier,
-- supplier group, purchase department, buyer, province, document type),
-- the amount pairs in home currency and in the document's currency (suffix
-- FC), the follow-up letters and the display format of the document's
-- currency. The group keys are plain columns or CASTs of columns, so the
-- list's ORDER BY and the engine's GROUP BY over this SQL compare them by
-- the same collation. The supplier file keeps no province: StateCode and
-- StateName are empty.
