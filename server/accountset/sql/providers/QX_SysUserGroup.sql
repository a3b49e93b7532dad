-- SysTag: QX
-- SqlTag: SysUserGroup
-- rights: 1002 | open
-- update: TableName=T0010020 | UpdateMode=1 | UpdateFieldList=UserGroup,UGDesc,Remark,MaxDisc,MaxDocTotal,CtrQty,CtrCredit,CtrDocTotal | KeyFieldList=UserGroup
SELECT UserGroup, UGDesc, Remark, MaxDisc, MaxDocTotal, CtrQty, CtrCredit, CtrDocTotal
FROM T0010020
