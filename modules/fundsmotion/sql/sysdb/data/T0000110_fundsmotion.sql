-- The cash-flow plug-in's modules. The control-centre link "现金流量表"
-- (lkSPL06) opens the statement through FaceControl.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F083', '现金流量表', '现金流量表', NULL, 'fundsmotion.dll', 'TFinGLCashFlowBForm', NULL, 2083, NULL, '[B]', NULL, 0, NULL, 'lkSPL06');
-- The opening values; the control-centre link lkINT03 opens them.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F085', '现金流量初始数据', '现金流量初始数据', NULL, 'fundsmotion.dll', 'TBooksSetupCashFlowBForm', NULL, 2085, NULL, '[B]', NULL, 0, NULL, 'lkINT03');
-- The query; the control-centre link lkSPL05 opens it.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F084', '现金流量查询', '现金流量查询', NULL, 'fundsmotion.dll', 'TFinGLCashFlowListBForm', NULL, 2084, NULL, '[B]', NULL, 0, NULL, 'lkSPL05');
