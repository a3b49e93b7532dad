-- SysTag: QX
-- SqlTag: StatementBookTempletForAcctDef
-- rights: 1006, 2090 | open
-- update: TableName=T0200098 | UpdateMode=1 | UpdateFieldList=TempID,ItemID,ColNum,RowID,IDNum,SumType,AcctValueType,AcctID,ItemAcctCode | KeyFieldList=ItemID,ColNum,RowID

-- Account formula rows of statement items, with the linked account's
-- current code and name (NULL when the row names no account of the chart).
SELECT f.TempID, f.ItemID, f.ColNum, f.RowID, f.IDNum, f.SumType, f.AcctValueType, f.AcctID, a.AcctCode, f.ItemAcctCode, a.AcctName
FROM T0200098 f
LEFT JOIN T0102010 a ON a.AcctID = f.AcctID
