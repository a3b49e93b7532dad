-- The master production schedule's entry form (AP01, 7101) and the list of
-- schedule lines (AP02, rights of 7101) in the schedule plug-in.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('AP01', '主生产计划', '主生产计划', NULL, 'scheduleboard.dll', 'TApsMpsCForm', NULL, 7101, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('AP02', '主生产计划清单', '主生产计划清单', NULL, 'scheduleboard.dll', 'TApsMpsBForm', NULL, 7101, NULL, '[B]', NULL, 0, NULL, NULL);
