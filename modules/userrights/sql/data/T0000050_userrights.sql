-- The function objects of the user and group lists; both take rights and are
-- listed on the base-data tab of the rights dialog.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1001, 'SMSU', '系统用户', '系统用户维护', 'QX_SysUser', 0, 1001, 0, 'B', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1002, 'SMSG', '用户权限组', '用户权限组及其功能权限', 'QX_SysUserGroup', 0, 1002, 0, 'B', 1, '1111');
