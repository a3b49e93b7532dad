-- The cash-flow plug-in's modules. The control-centre links "现金流量表"
-- (lkSPL06), "现金流量查询" (lkSPL05) and "现金流量初始数据" (lkINT03)
-- open them through FaceControl.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F083', '现金流量表', '现金流量表', NULL, 'fundsmotion.dll', 'TFinGLCashFlowBForm', NULL, 2083, NULL, '[B]', NULL, 0, NULL, 'lkSPL06');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F084', '现金流量查询', '现金流量查询', NULL, 'fundsmotion.dll', 'TFinGLCashFlowListBForm', NULL, 2084, NULL, '[B]', NULL, 0, NULL, 'lkSPL05');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F085', '现金流量初始数据', '现金流量初始数据', NULL, 'fundsmotion.dll', 'TBooksSetupCashFlowBForm', NULL, 2085, NULL, '[B]', NULL, 0, NULL, 'lkINT03');
