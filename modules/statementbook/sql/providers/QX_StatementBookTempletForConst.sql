-- SysTag: QX
-- SqlTag: StatementBookTempletForConst
-- rights: 1006, 2090 | open
-- update: TableName=T0200095 | UpdateMode=1 | UpdateFieldList=TempID,ItemID,ConstType,YearNo,PeriodID,ColNum,ConstValue | KeyFieldList=ItemID,ConstType,YearNo,PeriodID,ColNum

-- Constant rows of statement items (T0200095), one per item, kind, year,
-- period and value column.
SELECT c.TempID, c.ItemID, c.ConstType, c.YearNo, c.PeriodID, c.ColNum, c.ConstValue
FROM T0200095 c
