-- SysTag: QX
-- SqlTag: SALDocReturnExpns
-- rights: 8104 | guarded
-- bill: lines T0810400
-- update: TableName=T0810430 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum
SELECT DocEntry, LineNum, ExpnsID, ExpnsCode, ExpnsName, ItCur, ExchRate, LineTotal, LineTotalFC, TaxID,
       TaxPrcnt, TaxSum, TaxSumFC, DistrbMthd, IncludeTax, Remark
FROM T0810430
-- Sales return expense lines.
