-- SysTag: QX
-- SqlTag: FINDocSalSettlementExpns
-- rights: 2305 | guarded
-- bill: lines T0230500
-- update: TableName=T0230530 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum

SELECT DocEntry, LineNum, ExpnsID, ExpnsCode, ExpnsName, LineTotal, LineTotalFC, TaxID, TaxSum, TaxSumFC,
       Remark
FROM T0230530
-- 销售款核销 fee rows (2305).
