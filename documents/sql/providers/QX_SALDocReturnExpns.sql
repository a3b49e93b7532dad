-- SysTag: QX
-- SqlTag: SALDocReturnExpns
-- rights: 8104 | guarded
-- bill: lines T0810400
-- update: TableName=T0810430 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum
SELECT {columns: server/accountset/sql/columns/TradeFee.sql}
FROM T0810430
-- Sales return expense lines.
