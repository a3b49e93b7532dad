-- SysTag: QX
-- SqlTag: DMPayMethod
-- rights: 1810, 1310, 2101 | open
-- update: TableName=T0100044 | UpdateMode=1 | KeyFieldList=PayMethod

-- Payment methods, edited by their code-table dialog.
SELECT PayMethod, PayCase, PayMthDesc, Remark
FROM T0100044
