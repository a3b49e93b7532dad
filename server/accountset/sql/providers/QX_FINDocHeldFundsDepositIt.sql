-- SysTag: QX
-- SqlTag: FINDocHeldFundsDepositIt
-- rights: 2206 | guarded
-- bill: lines T0220600
-- update: TableName=T0220620 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT DocEntry, DocIt, ItNum, ItAcctID, ItDesc, ItExplanation, ItCur, ExchRate, DeciDigit, ItTotal,
       ItTotalFC, Project, Remark
FROM T0220620
-- 暂存资金存款 lines (2206).
