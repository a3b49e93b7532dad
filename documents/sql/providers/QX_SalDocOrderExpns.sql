-- SysTag: QX
-- SqlTag: SalDocOrderExpns
-- rights: 8101 | guarded
-- bill: lines T0810100
-- update: TableName=T0810130 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum
SELECT DocEntry, LineNum, ExpnsID, ExpnsCode, ExpnsName, ItCur, ExchRate, LineTotal, LineTotalFC, TaxID,
       TaxPrcnt, TaxSum, TaxSumFC, DistrbMthd, IncludeTax, Remark
FROM T0810130
-- 销售订单 expense lines.
