-- SysTag: QX
-- SqlTag: SALDocRetailExpns
-- rights: 8109 | guarded
-- bill: lines T0810900
-- update: TableName=T0810930 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum
SELECT {columns: server/accountset/sql/columns/TradeFee.sql}
FROM T0810930
-- 零售单 fee lines (8109).
