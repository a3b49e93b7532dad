-- SysTag: QX
-- SqlTag: FINBaseSummary
-- rights: open
-- update: TableName=T0110100 | UpdateMode=1 | UpdateFieldList=ID,ExplanationID,GroupID,TypeID,Code,Name,FullName,LevelCode,PLevelCode,Levels,IsLeaf,InFull,Frozen,AcctID | KeyFieldList=ID
-- writes: T0102031, T0110100

-- Voucher summary texts (level group 20) with their related account's code
-- and full name.
SELECT s.ID, s.ExplanationID, s.GroupID, s.TypeID, s.Code, s.Name, s.FullName, s.LevelCode, s.PLevelCode, s.Levels,
       s.IsLeaf, s.InFull, s.Frozen, s.AcctID, a.AcctCode, a.FullName AS AcctFullName
FROM T0110100 s
LEFT JOIN T0102010 a ON a.AcctID = s.AcctID
WHERE s.GroupID = 20
