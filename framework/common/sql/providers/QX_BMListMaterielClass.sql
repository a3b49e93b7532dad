-- SysTag: QX
-- SqlTag: BMListMaterielClass
-- rights: open
-- update: TableName=T0101001 | UpdateMode=1 | UpdateFieldList=MCID,GroupID,MCCode,MCName,FullName,InFull,LevelCode,PLevelCode,Levels,IsLeaf,PartPrefix,LastPartNum,NumLength,PartAcctID,Remark | KeyFieldList=MCID
-- writes: T0101001

-- Item classes; the class editor saves one class through it and runs its
-- batches on its table.
-- MCCodeName is the text of a class in the trees.
SELECT MCID, GroupID, MCCode, MCName, FullName, InFull, LevelCode, PLevelCode, Levels, IsLeaf, PartPrefix,
       LastPartNum, NumLength, PartAcctID, Remark, ISNULL(MCCode, '') + ' ' + ISNULL(MCName, '') AS MCCodeName
FROM T0101001
