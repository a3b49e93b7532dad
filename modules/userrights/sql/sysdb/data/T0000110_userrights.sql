-- The user group list and its rights dialog.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('SMSG', '用户权限组', '用户权限组及功能权限', NULL, 'userrights.dll', 'TSMUGroupForm', NULL, 1002, NULL, '[B]', NULL, 0);
