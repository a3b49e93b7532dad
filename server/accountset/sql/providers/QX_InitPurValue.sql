-- SysTag: QX
-- SqlTag: InitPurValue
-- rights: 1006 | open
-- InitTag: true
-- DocTag: InitPurValue
-- update: TableName=T0001001 | UpdateMode=1 | KeyFieldList=ValueID
SELECT *
FROM T0001001
WHERE ValueID = 1
