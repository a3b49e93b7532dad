-- SysTag: QX
-- SqlTag: SALDocDeliveryExpns
-- rights: 8102, 8112 | guarded
-- bill: lines T0810200
-- update: TableName=T0810230 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum
SELECT {columns: server/accountset/sql/columns/TradeFee.sql}
FROM T0810230
-- Sales delivery expense lines.
