-- SysTag: QX
-- SqlTag: FINBaseACheckClass
-- rights: 2001, 2101 | open
-- update: TableName=T0102051 | UpdateMode=1 | KeyFieldList=ACheckID

SELECT ACheckID, ACheckCode, ACheckName, SysTag
FROM T0102051
