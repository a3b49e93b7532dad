-- SysTag: QX
-- SqlTag: FINPostingPeriods
-- rights: open
-- update: TableName=T0102000 | UpdateMode=1 | KeyFieldList=PeriodID
SELECT PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked, GLPost, CashierPost, InvPost
FROM T0102000
