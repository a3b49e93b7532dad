-- SysTag: QX
-- SqlTag: FINDefCoteDetailed
-- rights: 2063 | guarded
-- update: TableName=T0200091 | UpdateMode=1 | KeyFieldList=CoteDetailedID

-- The multi-column ledger layouts (headers), every field by name for the
-- layout dialogs, the ledger's query frame and the ledger itself.
SELECT CoteDetailedID, CoteDetailed, AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode,
       SumAccountCaption, SumAccount, SumDesc, AccountingCaption, AccountingLimit
FROM T0200091
