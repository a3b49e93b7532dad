-- SysTag: QX
-- SqlTag: DefSalDC
-- rights: 1810, 1310 | open
-- update: TableName=T0108102 | UpdateMode=1 | KeyFieldList=DCCode

-- Sales distribution channels, edited by their code-table dialog.
SELECT DCCode, DCName, Status, Remark
FROM T0108102
