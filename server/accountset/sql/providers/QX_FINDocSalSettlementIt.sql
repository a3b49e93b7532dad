-- SysTag: QX
-- SqlTag: FINDocSalSettlementIt
-- rights: 2305 | guarded
-- bill: lines T0230500
-- update: TableName=T0230520 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT DocEntry, DocIt, ItNum, ItDesc, ItExplanation, ItCur, ExchRate, DeciDigit, ItTotal, ItTotalFC,
       DocAcctID, BaseEntry, DiscSum, DiscSumFC, TrnsObjType, TrnsEntry, RefNum, Project, Remark
FROM T0230520
-- 销售款核销 lines (2305).
