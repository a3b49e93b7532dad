-- SysTag: QX
-- SqlTag: PurWaitDlvSource
-- rights: 3397 | guarded
SELECT CAST(0 AS int) AS DataType, CAST(L.RowID AS nvarchar(38)) AS RowID,
{sql: modules/buyplus/sql/fragments/PurDocHead.sql}
       H.DocCur, H.JrnlID, H.IncludeTax, H.Remark,
{sql: modules/buyplus/sql/fragments/PurDocColumns.sql}
       L.WHCode, CAST(WH.WHName AS nvarchar(50)) AS WHName,
       L.PartCode, CAST(COALESCE(PT.PartDesc, L.ItDesc) AS nvarchar(200)) AS PartDesc,
       CAST(MC.MCCode AS nvarchar(20)) AS MCCode, CAST(MC.MCName AS nvarchar(50)) AS MCName,
       L.DocIt, L.ItNum, L.ItDesc, L.UMName, L.ItStatus, H.DlvStatus, H.InvoStatus, H.UpdOpening, L.Qty, L.OpenQty,
       L.ItReqDate, H.DlvDate AS ShipDate, CAST(NULL AS nvarchar(200)) AS FreeTxt,
       CAST(YEAR(H.DocDate) AS int) AS DocYear, CAST(MONTH(H.DocDate) AS int) AS DocMonth,
       CAST(L.Price * COALESCE(H.DocRate, 1) AS numeric(19,6)) AS Price, L.Price AS PriceFC,
       L.ItTotal, L.ItTotalFC, L.TaxTotal, L.TaxTotalFC, L.TaxSum, L.TaxSumFC, L.OpenSum, L.OpenSumFC,
       L.DistrbSum, L.DistrbSumFC,
       CAST(COALESCE(H.FormatStr, C.FormatStr) AS nvarchar(40)) AS FormatStr
FROM T0330120 L INNER JOIN T0330100 H ON H.DocEntry = L.DocEntry
{sql: modules/buyplus/sql/fragments/PurDocJoins.sql}
LEFT JOIN T0101010 PT ON PT.PartID = L.PartID
LEFT JOIN T0101001 MC ON MC.MCID = PT.MCID
LEFT JOIN T0100030 WH ON WH.FTCode = L.FTCode AND WH.WHCode = L.WHCode
-- 采购订单 lines for the orders waiting for receipt (待收货采购清单, read
-- only): the purchase detail query's order line row (DataType 0, the line's
-- RowID, the document's fields, every group item's key and name, the
-- amount pairs and the display format) with what the list needs beside
-- it: the open quantity OpenQty (the list shows lines whose OpenQty is not
-- 0 and whose ItStatus is not "A"), the line's required date ItReqDate
-- (the default order), the header's delivery date as ShipDate, and the
-- year and month of the document date for the date levels. Order lines
-- keep no free text: FreeTxt is empty.
