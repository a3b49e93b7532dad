-- SysTag: QX
-- SqlTag: DMLevel
-- rights: open
-- update: TableName=T0110100 | UpdateMode=1 | UpdateFieldList=ID,GroupID,TypeID,Code,Name,FullName,LevelCode,PLevelCode,Levels,IsLeaf,InFull,Frozen,InfoA,InfoB | KeyFieldList=ID
-- writes: T0110100

-- Nodes of the coded level trees; callers pick the group. The tree
-- editors save one node through it and run their batches on its table.
SELECT ID, GroupID, TypeID, Code, Name, FullName, LevelCode, PLevelCode, Levels, IsLeaf, InFull, Frozen, InfoA,
       InfoB
FROM T0110100
