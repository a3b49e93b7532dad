-- SysTag: QX
-- SqlTag: DefSalSG
-- rights: 1820, 1804 | open
-- update: TableName=T0108105 | UpdateMode=1 | UpdateFieldList=SOCode,SGCode,SGName,Status,Remark | KeyFieldList=SOCode,SGCode

-- The sales groups of the sales offices (the group editor of the
-- salesperson dialog). The server refuses deleting a group a salesperson of
-- its office names.
SELECT SOCode, SGCode, SGName, Status, Remark
FROM T0108105
