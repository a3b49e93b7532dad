-- SysTag: QX
-- SqlTag: FINDocPurRefundExpns
-- rights: 2203 | guarded
-- bill: lines T0220300
-- update: TableName=T0220330 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum

SELECT DocEntry, LineNum, ExpnsID, ExpnsCode, ExpnsName, LineTotal, LineTotalFC, TaxID, TaxSum, TaxSumFC,
       Remark
FROM T0220330
-- 采购退款 fee rows (2203).
