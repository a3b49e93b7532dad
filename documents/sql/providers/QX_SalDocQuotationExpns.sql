-- SysTag: QX
-- SqlTag: SalDocQuotationExpns
-- rights: 8105 | guarded
-- bill: lines T0810500
-- update: TableName=T0810530 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum
SELECT {columns: server/accountset/sql/columns/TradeFee.sql}
FROM T0810530
-- 销售报价 expense lines.
