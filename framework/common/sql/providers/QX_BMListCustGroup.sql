-- SysTag: QX
-- SqlTag: BMListCustGroup
-- rights: 1810, 1310 | open
-- update: TableName=T0108011 | UpdateMode=1 | KeyFieldList=CustGroupID

-- Customer groups, edited by their code-table dialog.
SELECT CustGroupID, CustGroupName
FROM T0108011
