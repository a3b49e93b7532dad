-- The bank plug-in's module forms (DllFile "treasury.dll"): the bank
-- account list with its initialisation (FBJI, object type 2140; the
-- control centre's "银行账户初始化" lkCSL05). The other codes of the
-- library join as their forms land.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FBJI', '银行账户初始化', '银行账户初始化', NULL, 'treasury.dll', 'TTreasuryInitBForm', NULL, 2140, NULL, '[B]', NULL, 0, NULL, 'lkCSL05');
-- The bank journal list (FBJL, object type 2141; the control centre's
-- "银行存款日记账" lkCST02).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FBJL', '银行存款日记账', '银行存款日记账', NULL, 'treasury.dll', 'TTreasuryJournalBForm', NULL, 2141, NULL, '[B]', NULL, 0, NULL, 'lkCST02');
-- The bank statement list (FBJR, object type 2144; the control centre's
-- "银行对账单" lkCST03).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FBJR', '银行对账单', '银行对账单', NULL, 'treasury.dll', 'TTreasuryRecordBForm', NULL, 2144, NULL, '[B]', NULL, 0, NULL, 'lkCST03');
