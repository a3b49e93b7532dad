-- SysTag: QX
-- SqlTag: FINDocVoucherFlow
-- rights: 2101 | guarded
-- bill: lines T0210100
-- update: TableName=T0210110 | UpdateMode=1 | KeyFieldList=DocEntry,AcctID,CurrCode

-- The cash accounts of a voucher (one row per cash-flow account and currency).
SELECT DocEntry, DocIt, AcctID, CurrCode, ExchRate, ItDC, AcctCode, AcctName, AcctDC, DeciDigit, FormatStr, AcctTotal, AcctTotalFC, ItTotal, ItTotalFC
FROM T0210110
