-- SysTag: QX
-- SqlTag: InitSalValue
-- rights: 1006 | open
-- InitTag: true
-- DocTag: InitSalValue
-- update: TableName=T0001002 | UpdateMode=1 | KeyFieldList=ValueID
SELECT *
FROM T0001002
WHERE ValueID = 1
