-- SysTag: QX
-- SqlTag: FINBaseACheckClass
-- rights: open
-- update: TableName=T0102051 | UpdateMode=1 | KeyFieldList=ACheckID

SELECT ACheckID, ACheckCode, ACheckName, SysTag
FROM T0102051
