-- SysTag: QX
-- SqlTag: FINDocPayableWriteOffIt
-- rights: 2209 | guarded
-- bill: lines T0220900
-- update: TableName=T0220920 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT DocEntry, DocIt, ItNum, ItAcctID, ItDesc, ItExplanation, ItCur, ExchRate, DeciDigit, ItTotal,
       ItTotalFC, ItDebit, ItCredit, ItDebitFC, ItCreditFC, BaseType, BaseEntry, BaseRef, BaseCur, BDeciDigit,
       BaseExchRate, ItDocTotal, ItDocTotalFC, ItDocExchRate, TrnsObjType, TrnsEntry, RefNum, Project, Remark
FROM T0220920
-- 应付冲销 lines (2209).
