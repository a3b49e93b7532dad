-- SysTag: QX
-- SqlTag: BMListSuppGroup
-- rights: 1810, 1310 | open
-- update: TableName=T0103011 | UpdateMode=1 | KeyFieldList=SuppGroupID

-- Supplier groups, edited by their code-table dialog.
SELECT SuppGroupID, SuppGroupName
FROM T0103011
