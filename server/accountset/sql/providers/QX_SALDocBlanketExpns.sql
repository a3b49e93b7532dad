-- SysTag: QX
-- SqlTag: SALDocBlanketExpns
-- rights: 8106 | guarded
-- bill: lines T0810600
-- update: TableName=T0810630 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum
SELECT {columns: server/accountset/sql/columns/TradeFee.sql}
FROM T0810630
-- Consignment delivery expense lines.
