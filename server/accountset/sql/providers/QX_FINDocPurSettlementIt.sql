-- SysTag: QX
-- SqlTag: FINDocPurSettlementIt
-- rights: 2205 | guarded
-- bill: lines T0220500
-- update: TableName=T0220520 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT DocEntry, DocIt, ItNum, ItDesc, ItExplanation, ItCur, ExchRate, DeciDigit, ItTotal, ItTotalFC,
       DocAcctID, BaseEntry, DiscSum, DiscSumFC, TrnsObjType, TrnsEntry, RefNum, Project, Remark
FROM T0220520
-- 采购款核销 lines (2205).
