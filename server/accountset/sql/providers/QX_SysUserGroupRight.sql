-- SysTag: QX
-- SqlTag: SysUserGroupRight
-- rights: 1002 | guarded
-- update: TableName=T0010021 | UpdateMode=1 | UpdateFieldList=UserGroup,ObjType,ObjName,RightValue,RightVDesc,IndexNo | KeyFieldList=UserGroup,ObjType

-- The display order comes from the object's definition where it has one.
SELECT R.UserGroup, R.ObjType, R.ObjName, R.RightValue, R.RightVDesc,
       COALESCE(O.IndexNo, R.IndexNo) AS IndexNo
FROM T0010021 R
LEFT JOIN T0000050 O ON O.ObjType = R.ObjType
