-- SysTag: QX
-- SqlTag: FINDocSalReceiptExpns
-- rights: 2302 | guarded
-- bill: lines T0230200
-- update: TableName=T0230230 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum

SELECT DocEntry, LineNum, ExpnsID, ExpnsCode, ExpnsName, LineTotal, LineTotalFC, TaxID, TaxSum, TaxSumFC,
       Remark
FROM T0230230
-- 销售收款 fee rows (2302).
