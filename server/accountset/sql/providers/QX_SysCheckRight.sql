-- SysTag: QX
-- SqlTag: SysCheckRight
-- rights: group:UserGroup | open

-- Each session reads the rights of its own user group only: the console,
-- the control centre and the forms check their own rights here, and the
-- group dialogs read every group's through QX_SysUserGroupRight (1002).
SELECT UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo
FROM T0010021
