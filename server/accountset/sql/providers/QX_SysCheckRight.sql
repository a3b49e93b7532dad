-- SysTag: QX
-- SqlTag: SysCheckRight
SELECT UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo
FROM T0010021
