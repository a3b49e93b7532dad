-- SysTag: QX
-- SqlTag: DMLevel
-- rights: open

-- Nodes of the coded level trees (read only); callers pick the group.
SELECT ID, GroupID, TypeID, Code, Name, FullName, LevelCode, PLevelCode, Levels, IsLeaf, InFull, Frozen, InfoA,
       InfoB
FROM T0110100
