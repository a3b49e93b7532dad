-- SysTag: QX
-- SqlTag: FINDocSalReceiptIt
-- rights: 2302 | guarded
-- bill: lines T0230200
-- update: TableName=T0230220 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT DocEntry, DocIt, ItNum, ItAcctID, ItDesc, ItExplanation, ItCur, ExchRate, DeciDigit, ItTotal,
       ItTotalFC, BaseType, BaseEntry, BaseRef, BaseCur, BDeciDigit, BaseExchRate, ItDocTotal, ItDocTotalFC,
       ItDocExchRate, DiscSum, DiscSumFC, BaseGain, TrnsObjType, TrnsEntry, RefNum, Project, Remark,
       ItCase, ItStatus, BaseIt, BaseTotal, BaseTotalFC, BaseBalance, BaseBalanceFC, BFormatStr, FormatStr,
       DiscPrcnt, DiscDocSumFC, ItDocDate, ItTaxDate, ItFixDate, ItOrdDate, ItOrdNum, CustomerID, SOCode, EmpID,
       ItBank, ItBankNo, SupplierID, DeptID, FTCode, WHCode, PartID, DefRef1, DefRef2, DefRef3, DefRef4, DefRef5,
       DefRef6, DefRef7, DefRef8, TargetEntry, ItBalance, ItBalanceFC
FROM T0230220
-- 销售收款 lines (2302).
