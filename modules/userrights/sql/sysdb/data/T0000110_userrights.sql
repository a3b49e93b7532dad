-- The user list and the user group list (registered in this order).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('SMSU', '系统用户', '系统用户及其控制参数', NULL, 'userrights.dll', 'TSMUserForm', NULL, 1001, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('SMSG', '用户权限组', '用户权限组及功能权限', NULL, 'userrights.dll', 'TSMUGroupForm', NULL, 1002, NULL, '[B]', NULL, 0);
