-- SysTag: QX
-- SqlTag: FINDocPurSettlementExpns
-- rights: 2205 | guarded
-- bill: lines T0220500
-- update: TableName=T0220530 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum

SELECT DocEntry, LineNum, ExpnsID, ExpnsCode, ExpnsName, LineTotal, LineTotalFC, TaxID, TaxSum, TaxSumFC,
       Remark
FROM T0220530
-- 采购款核销 fee rows (2205).
