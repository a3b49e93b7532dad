-- SysTag: QX
-- SqlTag: FINDocReceivableWriteOffIt
-- rights: 2309 | guarded
-- bill: lines T0230900
-- update: TableName=T0230920 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT DocEntry, DocIt, ItNum, ItAcctID, ItDesc, ItExplanation, ItCur, ExchRate, DeciDigit, ItTotal,
       ItTotalFC, ItDebit, ItCredit, ItDebitFC, ItCreditFC, BaseType, BaseEntry, BaseRef, BaseCur, BDeciDigit,
       BaseExchRate, ItDocTotal, ItDocTotalFC, ItDocExchRate, TrnsObjType, TrnsEntry, RefNum, Project, Remark
FROM T0230920
-- 应收冲销 lines (2309).
