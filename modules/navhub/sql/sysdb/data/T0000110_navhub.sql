-- The main console: the module the client opens after log-in.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('SFMF', '主控台', '模块树与系统设置', NULL, 'navhub.dll', 'TMainForm', NULL, 0, NULL, '[B]', NULL, 1);
