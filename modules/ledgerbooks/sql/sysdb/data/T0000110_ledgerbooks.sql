-- The ledger books in the ledger books plug-in: the general ledger (F061)
-- and the detailed ledger (F062). The control-centre links "总分类账"
-- (lkGLL06) and "明细分类账" (lkGLL07) open them through FaceControl.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F061', '总分类账', '总账', NULL, 'ledgerbooks.dll', 'TFinGLBForm', NULL, 2061, NULL, '[B]', NULL, 0, NULL, 'lkGLL06');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F062', '明细分类账', '明细账', NULL, 'ledgerbooks.dll', 'TFinGLDetailedBForm', NULL, 2062, NULL, '[B]', NULL, 0, NULL, 'lkGLL07');
