-- SysTag: QX
-- SqlTag: BMListMaterielClass
-- rights: open

-- Item classes (read only here; the class editor adds the writes).
-- MCCodeName is the text of a class in the trees.
SELECT MCID, GroupID, MCCode, MCName, FullName, InFull, LevelCode, PLevelCode, Levels, IsLeaf, PartPrefix,
       LastPartNum, NumLength, PartAcctID, Remark, ISNULL(MCCode, '') + ' ' + ISNULL(MCName, '') AS MCCodeName
FROM T0101001
