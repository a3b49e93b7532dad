-- SysTag: QX
-- SqlTag: FINDocSalReceiptExpns
-- rights: 2302 | guarded
-- bill: lines T0230200
-- update: TableName=T0230230 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum

SELECT {columns: server/accountset/sql/columns/SettleFee.sql}
FROM T0230230
-- 销售收款 fee rows (2302).
