-- SysTag: QX
-- SqlTag: DMPayMethod
-- rights: open
-- update: TableName=T0100044 | UpdateMode=1 | KeyFieldList=PayMethod

-- Payment methods, edited by their code-table dialog.
SELECT PayMethod, PayCase, PayMthDesc, Remark
FROM T0100044
