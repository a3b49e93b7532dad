-- SysTag: QX
-- SqlTag: PURDocInvoiceExpns
-- rights: 3303 | guarded
-- bill: lines T0330300
-- update: TableName=T0330330 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum

SELECT DocEntry, LineNum, ExpnsID, ExpnsCode, ExpnsName, ItCur, ExchRate, LineTotal, LineTotalFC, TaxID,
       TaxPrcnt, TaxSum, TaxSumFC, DistrbMthd, IncludeTax, Remark
FROM T0330330
-- 采购账单 expense rows (3303).
