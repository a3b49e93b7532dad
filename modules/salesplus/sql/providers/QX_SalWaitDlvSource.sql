-- SysTag: QX
-- SqlTag: SalWaitDlvSource
-- rights: 8197 | guarded
SELECT CAST(0 AS int) AS DataType, CAST(L.RowID AS nvarchar(38)) AS RowID,
{sql: modules/salesplus/sql/fragments/SalDocColumns.sql}
       L.OpenQty, L.ItReqDate AS ReqDate, L.ShipDate, L.FreeTxt,
       CAST(YEAR(H.DocDate) AS int) AS DocYear, CAST(MONTH(H.DocDate) AS int) AS DocMonth,
{sql: modules/salesplus/sql/fragments/SalLineColumns.sql}
{sql: modules/salesplus/sql/fragments/SalLineAnalysis.sql}
FROM T0810120 L INNER JOIN T0810100 H ON H.DocEntry = L.DocEntry
{sql: modules/salesplus/sql/fragments/SalDocJoins.sql}
LEFT JOIN T0101010 PT ON PT.PartID = L.PartID
LEFT JOIN T0101001 MC ON MC.MCID = PT.MCID
LEFT JOIN T0100030 WH ON WH.FTCode = L.FTCode AND WH.WHCode = L.WHCode
-- 销售订单 lines for the orders waiting for delivery (待发货销售清单, read
-- only): the sales detail query's order line row (DataType 0, the line's
-- RowID, the document's fields, every group item's key and name, the
-- amount pairs and the display format) with what the list needs beside
-- it: the open quantity OpenQty (the list shows lines whose OpenQty is not
-- 0 and whose ItStatus is not "A"), the line's required date as ReqDate
-- (the default order), its shipping date and free text, and the year and
-- month of the document date for the date levels.
