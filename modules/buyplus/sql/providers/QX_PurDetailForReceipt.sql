-- SysTag: QX
-- SqlTag: PurDetailForReceipt
-- rights: 3369, 3336, 3350, 3351, 3352 | guarded
SELECT CAST(0 AS int) AS DataType, CAST(L.RowID AS nvarchar(38)) AS RowID,
{sql: modules/buyplus/sql/fragments/PurDocHead.sql}
       H.DocCur, H.JrnlID, H.IncludeTax, H.Remark,
{sql: modules/buyplus/sql/fragments/PurDocColumns.sql}
       L.WHCode, CAST(WH.WHName AS nvarchar(50)) AS WHName,
       L.PartCode, CAST(COALESCE(PT.PartDesc, L.ItDesc) AS nvarchar(200)) AS PartDesc,
       CAST(MC.MCCode AS nvarchar(20)) AS MCCode, CAST(MC.MCName AS nvarchar(50)) AS MCName,
       L.DocIt, L.ItNum, L.ItDesc, L.UMName, L.ItStatus, H.UpdOpening, L.Qty,
       L.OpenQty, L.FreeTxt, CAST(YEAR(H.DocDate) AS int) AS DocYear, CAST(MONTH(H.DocDate) AS int) AS DocMonth,
       CAST(L.Price * COALESCE(H.DocRate, 1) AS numeric(19,6)) AS Price, L.Price AS PriceFC,
       L.ItTotal, L.ItTotalFC, L.TaxTotal, L.TaxTotalFC, L.TaxSum, L.TaxSumFC, L.OpenSum, L.OpenSumFC,
       L.DistrbSum, L.DistrbSumFC,
       CAST(COALESCE(H.FormatStr, C.FormatStr) AS nvarchar(40)) AS FormatStr,
{sql: modules/buyplus/sql/fragments/PurLineAnalysis.sql}
FROM T0330220 L INNER JOIN T0330200 H ON H.DocEntry = L.DocEntry
{sql: modules/buyplus/sql/fragments/PurDocJoins.sql}
LEFT JOIN T0101010 PT ON PT.PartID = L.PartID
LEFT JOIN T0101001 MC ON MC.MCID = PT.MCID
LEFT JOIN T0100030 WH ON WH.FTCode = L.FTCode AND WH.WHCode = L.WHCode
-- 采购收货 lines for the purchase detail query (采购明细, read only): one row
-- per line with DataType 0 and the line's RowID as a stable text key, the
-- document's fields, every group item's key and name (supplier, supplier
-- group, purchase department, buyer, province, document type, warehouse,
-- item and item class), the document's contact and phone (the detail
-- rows' text under supplier and item levels), the amount pairs in home
-- currency and in the document's currency (suffix FC) and the display
-- format of the document's currency. The receipts not yet invoiced
-- (未开票收货清单, 3336) read it too: the open quantity OpenQty (what no
-- invoice has taken yet), the line's free text and the year and month of
-- the document date for the date levels. The group keys are plain columns or
-- CASTs of columns, so the list's ORDER BY and the engine's GROUP BY over
-- this SQL compare them by the same collation. StateCode and StateName are the
-- district of the supplier's address. The analysis reports read the
-- columns after FormatStr (party keys, year and month, and for lines the
-- item keys, units and quantities).
