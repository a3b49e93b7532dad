-- SysTag: QX
-- SqlTag: InitPartValue
-- rights: 1006, 1030 | open
-- update: TableName=T0001003 | UpdateMode=1 | KeyFieldList=ValueID
SELECT ValueID, PartAcctID, PartFTCode, PartWHCode
FROM T0001003
WHERE ValueID = 1
-- The item defaults row.
