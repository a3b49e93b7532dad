-- SysTag: QX
-- SqlTag: DefSalSA
-- rights: 1810, 1310 | open
-- update: TableName=T0108103 | UpdateMode=1 | KeyFieldList=SAID

-- Sales areas, edited by their code-table dialog.
SELECT SAID, SACode, SAName, Status, Remark
FROM T0108103
