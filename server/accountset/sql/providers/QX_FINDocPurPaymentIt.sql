-- SysTag: QX
-- SqlTag: FINDocPurPaymentIt
-- rights: 2202 | guarded
-- bill: lines T0220200
-- update: TableName=T0220220 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT DocEntry, DocIt, ItNum, ItAcctID, ItDesc, ItExplanation, ItCur, ExchRate, DeciDigit, ItTotal,
       ItTotalFC, BaseType, BaseEntry, BaseRef, BaseCur, BDeciDigit, BaseExchRate, ItDocTotal, ItDocTotalFC,
       ItDocExchRate, DiscSum, DiscSumFC, BaseGain, TrnsObjType, TrnsEntry, RefNum, Project, Remark
FROM T0220220
-- 采购付款 lines (2202).
