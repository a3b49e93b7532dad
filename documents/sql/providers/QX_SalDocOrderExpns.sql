-- SysTag: QX
-- SqlTag: SalDocOrderExpns
-- rights: 8101 | guarded
-- bill: lines T0810100
-- update: TableName=T0810130 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum
SELECT {columns: server/accountset/sql/columns/TradeFee.sql}
FROM T0810130
-- 销售订单 expense lines.
