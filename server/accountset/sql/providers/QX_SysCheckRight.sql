-- SysTag: QX
-- SqlTag: SysCheckRight
-- rights: open
SELECT UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo
FROM T0010021
