-- SysTag: QX
-- SqlTag: SAlDetailForQuotation
-- rights: 8171, 8150, 8151, 8152 | guarded
SELECT CAST(0 AS int) AS DataType, CAST(L.RowID AS nvarchar(38)) AS RowID,
{sql: modules/salesplus/sql/fragments/SalDocColumns.sql}
{sql: modules/salesplus/sql/fragments/SalLineColumns.sql}
       L.OpenQty, CAST(YEAR(H.DocDate) AS int) AS DocYear, CAST(MONTH(H.DocDate) AS int) AS DocMonth,
{sql: modules/salesplus/sql/fragments/SalLineAnalysis.sql}
FROM T0810520 L INNER JOIN T0810500 H ON H.DocEntry = L.DocEntry
{sql: modules/salesplus/sql/fragments/SalDocJoins.sql}
LEFT JOIN T0101010 PT ON PT.PartID = L.PartID
LEFT JOIN T0101001 MC ON MC.MCID = PT.MCID
LEFT JOIN T0100030 WH ON WH.FTCode = L.FTCode AND WH.WHCode = L.WHCode
-- 销售报价 lines for the sales detail query (销售明细, read only): one row per
-- line with DataType 0 and the line's RowID as a stable text key, the
-- document's fields, every group item's key and name (customer, customer
-- group, organisation, office, salesperson, area, channel, province,
-- document type, industry, warehouse, item and item class), the amount
-- pairs in home currency and in the document's currency (suffix FC) and
-- the display format of the document's currency. The group keys are plain
-- columns or CASTs of columns, so the list's ORDER BY and the engine's
-- GROUP BY over this SQL compare them by the same collation. The province (StateCode, StateName) is the
-- region of level type 12 above the district of the customer's address.
-- The analysis reports read the columns after FormatStr (party keys,
-- year and month, and for lines the item keys, units and quantities).
