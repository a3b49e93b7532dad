-- SysTag: QX
-- SqlTag: FINDocSalReceiptIt
-- rights: 2302 | guarded
-- bill: lines T0230200
-- update: TableName=T0230220 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT DocEntry, DocIt, ItNum, ItAcctID, ItDesc, ItExplanation, ItCur, ExchRate, DeciDigit, ItTotal,
       ItTotalFC, BaseType, BaseEntry, BaseRef, BaseCur, BDeciDigit, BaseExchRate, ItDocTotal, ItDocTotalFC,
       ItDocExchRate, DiscSum, DiscSumFC, BaseGain, TrnsObjType, TrnsEntry, RefNum, Project, Remark
FROM T0230220
-- 销售收款 lines (2302).
