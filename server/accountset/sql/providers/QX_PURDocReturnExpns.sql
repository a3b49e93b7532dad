-- SysTag: QX
-- SqlTag: PURDocReturnExpns
-- rights: 3304 | guarded
-- bill: lines T0330400
-- update: TableName=T0330430 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum

SELECT DocEntry, LineNum, ExpnsID, ExpnsCode, ExpnsName, ItCur, ExchRate, LineTotal, LineTotalFC, TaxID,
       TaxPrcnt, TaxSum, TaxSumFC, DistrbMthd, IncludeTax, Remark
FROM T0330430
-- 采购退货 expense rows (3304).
