-- SysTag: QX
-- SqlTag: SALDocPreBillingExpns
-- rights: 8108 | guarded
-- bill: lines T0810800
-- update: TableName=T0810830 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum
SELECT {columns: server/accountset/sql/columns/TradeFee.sql}
FROM T0810830
-- 预留账单 fee lines (8108).
