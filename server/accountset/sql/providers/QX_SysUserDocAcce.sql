-- SysTag: QX
-- SqlTag: SysUserDocAcce
-- rights: 1001 | guarded
-- update: TableName=T0010031 | UpdateMode=1 | UpdateFieldList=UserDocID,ObjType,AcceIF,AcceWhere,AcceDesc | KeyFieldList=UserDocID,ObjType

-- The conditions of the access definitions, one per definition and object
-- type: the builder's rows (AcceIF), the condition the log-in splices
-- (AcceWhere) and its description.
SELECT UserDocID, ObjType, AcceIF, AcceWhere, AcceDesc
FROM T0010031
