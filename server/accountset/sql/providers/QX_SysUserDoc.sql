-- SysTag: QX
-- SqlTag: SysUserDoc
-- rights: 1001 | guarded
-- update: TableName=T0010030 | UpdateMode=1 | UpdateFieldList=UserDocID,UDDesc,Remark,UDLCode | KeyFieldList=UserDocID

-- The voucher access definitions users point to.
SELECT UserDocID, UDDesc, Remark, UDLCode
FROM T0010030
