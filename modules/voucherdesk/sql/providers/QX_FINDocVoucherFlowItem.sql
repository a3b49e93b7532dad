-- SysTag: QX
-- SqlTag: FINDocVoucherFlowItem
-- rights: 2101 | open
-- update: TableName=T0210111 | UpdateMode=1 | KeyFieldList=DocEntry,DocIt,AcctID,CurrCode,RowID

-- Cash-flow split rows of vouchers.
SELECT DocEntry, DocIt, AcctID, CurrCode, RowID, ItNum, CollateDocIt, CollateAcctID, AcctCode, AcctName, AcctDC, DacvID, DacvCode, DacvName, DacvDC, ExcursusDacvID, EDacvCode, EDacvName, EDacvDC, ItTotalFC, ItTotal, DeciDigit, FormatStr, ExchRate
FROM T0210111
