-- SysTag: QX
-- SqlTag: FINDocVoucherDetailPost
-- rights: 2101, 2202, 2203, 2204, 2205, 2206, 2207, 2208, 2209, 2302, 2303, 2304, 2305, 2309, 3302, 3303, 3304, 3307, 3503, 3504, 3505, 3506, 3511, 3516, 3517, 3521, 3526, 8102, 8103, 8104, 8106, 8107, 8109 | open
-- update: TableName=T0210111 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt,AcctID,CurrCode,RowID

SELECT DocEntry, DocIt, AcctID, CurrCode, RowID, ItNum, CollateDocIt, CollateAcctID, AcctCode, AcctName,
       AcctDC, DacvID, DacvCode, DacvName, DacvDC, ExcursusDacvID, EDacvCode, EDacvName, EDacvDC, ItTotalFC,
       ItTotal, DeciDigit, FormatStr, ExchRate
FROM T0210111
-- The detail rows of a voucher the posting engine writes: the cash-flow
-- split rows of its lines (T0210111). Writers as for QX_FINDocVoucherPost.
