-- SysTag: QX
-- SqlTag: FINDocExpenditureIt
-- rights: 2204 | guarded
-- bill: lines T0220400
-- update: TableName=T0220420 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT DocEntry, DocIt, ItNum, ItAcctID, ItDesc, ItExplanation, ItCur, ExchRate, DeciDigit, ItTotal,
       ItTotalFC, Project, Remark
FROM T0220420
-- 支出 lines (2204).
