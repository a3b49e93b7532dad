-- SysTag: QX
-- SqlTag: DMBizTerm
-- rights: 1810, 1310 | open
-- update: TableName=T0100041 | UpdateMode=1 | KeyFieldList=BizTerm

-- Trade terms, edited by their code-table dialog.
SELECT BizTerm, BizTermCode, BizTermDesc
FROM T0100041
