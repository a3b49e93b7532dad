-- SysTag: QX
-- SqlTag: SysRight
-- rights: 1002 | guarded

-- The function objects; the rights dialog lays a group's stored rights over
-- RightValue and RightVDesc, which start at "none".
SELECT ObjType, ObjName, ObjDesc, SubTag, IndexNo, RightTag, InTag, RightPos,
       CAST(0 AS int) AS RightValue, CAST('没有权限' AS nvarchar(20)) AS RightVDesc, DataObject, DocTag
FROM T0000050
