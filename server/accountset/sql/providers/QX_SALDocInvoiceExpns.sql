-- SysTag: QX
-- SqlTag: SALDocInvoiceExpns
-- rights: 8103 | guarded
-- bill: lines T0810300
-- update: TableName=T0810330 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum

SELECT DocEntry, LineNum, ExpnsID, ExpnsCode, ExpnsName, ItCur, ExchRate, LineTotal, LineTotalFC, TaxID,
       TaxPrcnt, TaxSum, TaxSumFC, DistrbMthd, IncludeTax, Remark
FROM T0810330
-- 销售账单 fee lines (8103).
