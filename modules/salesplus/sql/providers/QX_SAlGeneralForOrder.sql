-- SysTag: QX
-- SqlTag: SAlGeneralForOrder
-- rights: 8162, 8150, 8151, 8152 | guarded
SELECT CAST(0 AS int) AS DataType, CAST(H.DocEntry AS nvarchar(38)) AS RowID,
{sql: modules/salesplus/sql/fragments/SalDocColumns.sql}
        H.UpdOpening, H.DocBalance, H.DocBalanceFC,
       H.NetTotal, H.NetTotalFC, H.FeeSum, H.FeeSumFC, H.TaxSum, H.TaxSumFC, H.DocTotal, H.DocTotalFC,
       CAST(COALESCE(H.FormatStr, C.FormatStr) AS nvarchar(40)) AS FormatStr,
       H.Advance, H.AdvanceFC, H.DocGathering, H.DocGatheringFC,
{sql: modules/salesplus/sql/fragments/SalHeadAnalysis.sql}
FROM T0810100 H
{sql: modules/salesplus/sql/fragments/SalDocJoins.sql}
-- 销售订单 headers for the sales summary query (销售概要, read only): one row
-- per document with DataType 0 and the document's entry as a stable text
-- key, the document's fields, every group item's key and name, the
-- document-level amount pairs (net, fees, tax, total) in home currency and
-- in the document's currency (suffix FC) and the display format of the
-- document's currency. The amounts are the document's as stored; no sign
-- is added. The province (StateCode, StateName) is the
-- region of level type 12 above the district of the customer's address.
-- The analysis reports read the columns after FormatStr (party keys,
-- year and month, and for lines the item keys, units and quantities).
