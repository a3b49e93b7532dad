-- SysTag: QX
-- SqlTag: SalDocQuotationExpns
-- rights: 8105 | guarded
-- bill: lines T0810500
-- update: TableName=T0810530 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum
SELECT DocEntry, LineNum, ExpnsID, ExpnsCode, ExpnsName, ItCur, ExchRate, LineTotal, LineTotalFC, TaxID,
       TaxPrcnt, TaxSum, TaxSumFC, DistrbMthd, IncludeTax, Remark
FROM T0810530
-- 销售报价 expense lines.
