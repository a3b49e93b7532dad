-- SysTag: QX
-- SqlTag: FINDocSalRefundExpns
-- rights: 2303 | guarded
-- bill: lines T0230300
-- update: TableName=T0230330 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum

SELECT {columns: server/accountset/sql/columns/SettleFee.sql}
FROM T0230330
-- 销售退款 fee rows (2303).
