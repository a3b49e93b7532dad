-- SysTag: QX
-- SqlTag: PURDocRfqExpns
-- rights: 3305 | guarded
-- bill: lines T0330500
-- update: TableName=T0330530 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum

SELECT DocEntry, LineNum, ExpnsID, ExpnsCode, ExpnsName, ItCur, ExchRate, LineTotal, LineTotalFC, TaxID,
       TaxPrcnt, TaxSum, TaxSumFC, DistrbMthd, IncludeTax, Remark
FROM T0330530
-- 询价 / 供应商报价 expense rows (3305).
