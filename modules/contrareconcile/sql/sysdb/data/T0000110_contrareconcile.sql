-- The current-account reconciliation plug-in's forms: the write-off (F041),
-- the statement (F042) and the ageing analysis (F043). The control-centre
-- links "往来核销" (lkGLT07), "往来对账单" (lkGLL01) and "账龄分析表"
-- (lkGLL02) open them through FaceControl.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F041', '往来核销', '核销', NULL, 'contrareconcile.dll', 'TFinGLComeGoCheckMForm', NULL, 2041, NULL, '[B]', NULL, 0, NULL, 'lkGLT07');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F042', '往来对账单', '对账单', NULL, 'contrareconcile.dll', 'TFinGLComeGoListBForm', NULL, 2042, NULL, '[B]', NULL, 0, NULL, 'lkGLL01');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F043', '账龄分析表', '账龄', NULL, 'contrareconcile.dll', 'TFinGLComeGoDaysBForm', NULL, 2043, NULL, '[B]', NULL, 0, NULL, 'lkGLL02');
