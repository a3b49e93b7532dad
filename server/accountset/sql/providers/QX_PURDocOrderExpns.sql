-- SysTag: QX
-- SqlTag: PURDocOrderExpns
-- rights: 3301 | guarded
-- bill: lines T0330100
-- update: TableName=T0330130 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum
SELECT DocEntry, LineNum, ExpnsID, ExpnsCode, ExpnsName, ItCur, ExchRate, LineTotal, LineTotalFC, TaxID, TaxPrcnt, TaxSum, TaxSumFC, DistrbMthd, IncludeTax, SuppTag, PaidFC, Remark
FROM T0330130
-- Purchase order expense rows.
