-- The balance tables in the balance tables plug-in: the account balance
-- table (F071), the trial balance (F072), the account summary (F075) and the
-- account daily report (F073). The control-centre links "科目余额表"
-- (lkGLL15), "余额试算平衡表" (lkGLL11), "科目汇总表" (lkGLL14) and
-- "科目日报表" (lkGLL12) open them through FaceControl.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F071', '科目余额表', '余额表', NULL, 'balancegrids.dll', 'TFinGLBalanceBForm', NULL, 2071, NULL, '[B]', NULL, 0, NULL, 'lkGLL15');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F072', '余额试算平衡表', '试算平衡表', NULL, 'balancegrids.dll', 'TFinTrialBalanceBForm', NULL, 2072, NULL, '[B]', NULL, 0, NULL, 'lkGLL11');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F075', '科目汇总表', '汇总表', NULL, 'balancegrids.dll', 'TFinGLCollectBForm', NULL, 2075, NULL, '[B]', NULL, 0, NULL, 'lkGLL14');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F073', '科目日报表', '日报表', NULL, 'balancegrids.dll', 'TFinGLDailyBForm', NULL, 2073, NULL, '[B]', NULL, 0, NULL, 'lkGLL12');
