-- SysTag: QX
-- SqlTag: DBVersion
-- rights: open
-- update: TableName=T0000000 | UpdateMode=2 | UpdateFieldList=DBVer,VerNo | KeyFieldList=ID
SELECT ID, DBVer, VerNo
FROM T0000000
WHERE ID = 1
