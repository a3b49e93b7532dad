-- SysTag: QX
-- SqlTag: PURDocOrderExpns
-- rights: 3301 | guarded
-- bill: lines T0330100
-- update: TableName=T0330130 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum
SELECT {columns: server/accountset/sql/columns/TradeFee.sql purchase-order}
FROM T0330130
-- Purchase order expense rows.
