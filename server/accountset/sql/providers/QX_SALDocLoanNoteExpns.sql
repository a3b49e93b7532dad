-- SysTag: QX
-- SqlTag: SALDocLoanNoteExpns
-- rights: 8107 | guarded
-- bill: lines T0810700
-- update: TableName=T0810730 | UpdateMode=0 | KeyFieldList=DocEntry,LineNum

SELECT DocEntry, LineNum, ExpnsID, ExpnsCode, ExpnsName, ItCur, ExchRate, LineTotal, LineTotalFC, TaxID,
       TaxPrcnt, TaxSum, TaxSumFC, DistrbMthd, IncludeTax, Remark
FROM T0810730
-- 销售贷项通知单 fee lines (8107).
