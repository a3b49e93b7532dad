-- SysTag: QX
-- SqlTag: BMListMaterielClass
-- rights: 1110 | open
-- update: TableName=T0101001 | UpdateMode=1 | UpdateFieldList=MCID,GroupID,MCCode,MCName,FullName,InFull,LevelCode,PLevelCode,Levels,IsLeaf,PartPrefix,LastPartNum,NumLength,PartAcctID,Remark | KeyFieldList=MCID
-- writes: T0101001

-- Item classes; the class editor saves one class through it and runs its
-- batches on its table.
-- MCCodeName is the text of a class in the trees; MCPID is the parent's
-- MCID (its PLevelCode row) and IsNode "Y" for a class with sub-classes
-- (IsLeaf off), for the trees keyed by id.
SELECT C.MCID, C.GroupID, C.MCCode, C.MCName, C.FullName, C.InFull, C.LevelCode, C.PLevelCode, C.Levels, C.IsLeaf,
       C.PartPrefix, C.LastPartNum, C.NumLength, C.PartAcctID, C.Remark,
       ISNULL(C.MCCode, '') + ' ' + ISNULL(C.MCName, '') AS MCCodeName, P.MCID AS MCPID,
       CASE WHEN C.IsLeaf = 0 THEN 'Y' ELSE 'N' END AS IsNode
FROM T0101001 C
LEFT JOIN T0101001 P ON P.GroupID = C.GroupID AND P.LevelCode = C.PLevelCode
