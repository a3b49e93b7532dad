-- SysTag: QX
-- SqlTag: SysRight
-- rights: 1002, read 1001 | guarded

-- The function objects; the rights dialog lays a group's stored rights over
-- RightValue and RightVDesc, which start at "none". The access definition
-- dialog (under the user list's right) lists the objects with a data object
-- and marks those with a condition in AcceCtrl and TempStr, which start
-- empty.
SELECT ObjType, ObjName, ObjDesc, SubTag, IndexNo, RightTag, InTag, RightPos,
       CAST(0 AS int) AS RightValue, CAST('没有权限' AS nvarchar(20)) AS RightVDesc, DataObject, DocTag,
       CAST(0 AS bit) AS AcceCtrl, CAST(NULL AS nvarchar(1000)) AS TempStr
FROM T0000050
