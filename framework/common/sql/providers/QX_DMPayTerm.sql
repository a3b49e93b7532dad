-- SysTag: QX
-- SqlTag: DMPayTerm
-- rights: 1810, 1310 | open
-- update: TableName=T0100043 | UpdateMode=1 | KeyFieldList=PayTerm

-- Payment terms, edited by their code-table dialog.
SELECT PayTerm, TermDesc, PayTermCase, DiscDays, DueDays, DiscPrcnt, FeePrcnt, Remark
FROM T0100043
