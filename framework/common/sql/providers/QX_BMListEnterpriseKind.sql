-- SysTag: QX
-- SqlTag: BMListEnterpriseKind
-- rights: 1810, 1310 | open
-- update: TableName=T0100005 | UpdateMode=1 | KeyFieldList=EKindCode

-- Enterprise kinds, edited by their code-table dialog.
SELECT EKindCode, EKindDesc, EKindCa
FROM T0100005
