-- The four statements in the statements plug-in. The control-centre links
-- "资产负债表" (lkSPL10), "利润表" (lkSPL09), "利润分配表" (lkSPL08) and
-- "其他报表" (lkSPL07) open them through FaceControl.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F091', '资产负债表', '资产负债表', NULL, 'statementbook.dll', 'TFinGLBalanceSheetBForm', NULL, 2091, NULL, '[B]', NULL, 0, NULL, 'lkSPL10');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F092', '利润表', '利润表', NULL, 'statementbook.dll', 'TFinGLProfitLossBForm', NULL, 2092, NULL, '[B]', NULL, 0, NULL, 'lkSPL09');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F093', '利润分配表', '利润分配表', NULL, 'statementbook.dll', 'TFinGLProfitdDistributeBForm', NULL, 2093, NULL, '[B]', NULL, 0, NULL, 'lkSPL08');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F095', '财务其它报表', '其它报表', NULL, 'statementbook.dll', 'TStatementBookOtherBForm', NULL, 2095, NULL, '[B]', NULL, 0, NULL, 'lkSPL07');
-- The statement templates; the control-centre link lkSPL04 opens them.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F090', '财务报表模板', '报表模板', NULL, 'statementbook.dll', 'TStatementBookTempletBForm', NULL, 2090, NULL, '[B]', NULL, 0, NULL, 'lkSPL04');
