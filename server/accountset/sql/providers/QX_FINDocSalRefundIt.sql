-- SysTag: QX
-- SqlTag: FINDocSalRefundIt
-- rights: 2303 | guarded
-- bill: lines T0230300
-- update: TableName=T0230320 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT DocEntry, DocIt, ItNum, ItAcctID, ItDesc, ItExplanation, ItCur, ExchRate, DeciDigit, ItTotal,
       ItTotalFC, BaseType, BaseEntry, BaseRef, BaseCur, BDeciDigit, BaseExchRate, ItDocTotal, ItDocTotalFC,
       ItDocExchRate, DiscSum, DiscSumFC, BaseGain, TrnsObjType, TrnsEntry, RefNum, Project, Remark
FROM T0230320
-- 销售退款 lines (2303).
