-- SysTag: QX
-- SqlTag: FINDocPurPaymentExpns
-- rights: 2202 | guarded
-- bill: lines T0220200
-- update: TableName=T0220230 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum

SELECT DocEntry, LineNum, ExpnsID, ExpnsCode, ExpnsName, LineTotal, LineTotalFC, TaxID, TaxSum, TaxSumFC,
       Remark
FROM T0220230
-- 采购付款 fee rows (2202).
