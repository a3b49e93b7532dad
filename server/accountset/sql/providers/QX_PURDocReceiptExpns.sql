-- SysTag: QX
-- SqlTag: PURDocReceiptExpns
-- rights: 3302, 3312 | guarded
-- bill: lines T0330200
-- update: TableName=T0330230 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum

SELECT DocEntry, LineNum, ExpnsID, ExpnsCode, ExpnsName, ItCur, ExchRate, LineTotal, LineTotalFC, TaxID,
       TaxPrcnt, TaxSum, TaxSumFC, DistrbMthd, IncludeTax, Remark
FROM T0330230
-- 采购收货 expense rows (3302).
