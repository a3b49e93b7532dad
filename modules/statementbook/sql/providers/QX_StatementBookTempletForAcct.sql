-- SysTag: QX
-- SqlTag: StatementBookTempletForAcct
-- rights: 1006, 2090 | open
-- update: TableName=T0200098 | UpdateMode=1 | UpdateFieldList=TempID,ItemID,ColNum,RowID,IDNum,SumType,AcctValueType,AcctID,ItemAcctCode | KeyFieldList=ItemID,ColNum,RowID

-- Account formula rows of statement items as the statements compute them:
-- the row's own account id and code (AcctCode is the code the row keeps,
-- ItemAcctCode), with the linked account's name. The item editor reads
-- the same rows with the account's live code through
-- QX_StatementBookTempletForAcctDef.
SELECT f.TempID, f.ItemID, f.ColNum, f.RowID, f.IDNum, f.SumType, f.AcctValueType, f.AcctID,
       f.ItemAcctCode AS AcctCode, f.ItemAcctCode, a.AcctName
FROM T0200098 f
LEFT JOIN T0102010 a ON a.AcctID = f.AcctID
