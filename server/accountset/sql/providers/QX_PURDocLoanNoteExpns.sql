-- SysTag: QX
-- SqlTag: PURDocLoanNoteExpns
-- rights: 3307 | guarded
-- bill: lines T0330700
-- update: TableName=T0330730 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum

SELECT DocEntry, LineNum, ExpnsID, ExpnsCode, ExpnsName, ItCur, ExchRate, LineTotal, LineTotalFC, TaxID,
       TaxPrcnt, TaxSum, TaxSumFC, DistrbMthd, IncludeTax, Remark
FROM T0330730
-- 采购贷项账单 expense rows (3307).
