-- SysTag: QX
-- SqlTag: DMTrnsp
-- rights: 1810, 1310 | open
-- update: TableName=T0100042 | UpdateMode=1 | KeyFieldList=TrnspCode

-- Delivery methods, edited by their code-table dialog.
SELECT TrnspCode, TrnspDesc, Remark
FROM T0100042
