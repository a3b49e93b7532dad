-- SysTag: QX
-- SqlTag: DMProject
-- rights: 1810, 1310, 2101 | open
-- update: TableName=T0100048 | UpdateMode=1 | KeyFieldList=Project

-- Projects, edited by their code-table dialog.
SELECT Project, ProjCode, ProjTitle, Remark
FROM T0100048
