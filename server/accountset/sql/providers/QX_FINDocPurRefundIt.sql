-- SysTag: QX
-- SqlTag: FINDocPurRefundIt
-- rights: 2203 | guarded
-- bill: lines T0220300
-- update: TableName=T0220320 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT DocEntry, DocIt, ItNum, ItAcctID, ItDesc, ItExplanation, ItCur, ExchRate, DeciDigit, ItTotal,
       ItTotalFC, BaseType, BaseEntry, BaseRef, BaseCur, BDeciDigit, BaseExchRate, ItDocTotal, ItDocTotalFC,
       ItDocExchRate, DiscSum, DiscSumFC, BaseGain, TrnsObjType, TrnsEntry, RefNum, Project, Remark
FROM T0220320
-- 采购退款 lines (2203).
