-- SysTag: QX
-- SqlTag: FINDocIncomeIt
-- rights: 2304 | guarded
-- bill: lines T0230400
-- update: TableName=T0230420 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT DocEntry, DocIt, ItNum, ItAcctID, ItDesc, ItExplanation, ItCur, ExchRate, DeciDigit, ItTotal,
       ItTotalFC, Project, Remark
FROM T0230420
-- 收入 lines (2304).
