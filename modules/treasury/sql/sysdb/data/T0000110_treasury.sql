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
-- The daily reports of the bank journal (FBJD, 2143, "银行存款日报表",
-- lkCSL11) and of the bank statement (FBJE, 2145, "银行对账日报表",
-- lkCSL10), and the funds position table (FBJP, 2149, "资金头寸表", lkCSL12).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FBJD', '银行存款日报表', '银行存款日报表', NULL, 'treasury.dll', 'TTreasuryDayrepBForm', NULL, 2143, NULL, '[B]', NULL, 0, NULL, 'lkCSL11');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FBJE', '银行对账日报表', '银行对账日报表', NULL, 'treasury.dll', 'TTreasuryRDayrepBForm', NULL, 2145, NULL, '[B]', NULL, 0, NULL, 'lkCSL10');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FBJP', '资金头寸表', '资金头寸表', NULL, 'treasury.dll', 'TTreasuryJournalRForm', NULL, 2149, NULL, '[B]', NULL, 0, NULL, 'lkCSL12');
-- The opening unreconciled items of the enterprise side (FBJY) and of the
-- bank side (FBJX), object type 2140; the account list opens them.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FBJY', '企业期初未达账', '企业期初未达账', NULL, 'treasury.dll', 'TTreasuryInitRecordBForm', NULL, 2140, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FBJX', '银行期初未达账', '银行期初未达账', NULL, 'treasury.dll', 'TTreasuryInitJournalBForm', NULL, 2140, NULL, '[B]', NULL, 0, NULL, NULL);
-- Bank reconciliation (FBJC, object type 2142; the control centre's
-- "银行存款对账" lkCST05).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FBJC', '银行存款对账', '银行存款对账', NULL, 'treasury.dll', 'TTreasuryCollateBForm', NULL, 2142, NULL, '[B]', NULL, 0, NULL, 'lkCST05');
-- The bank balance adjustment statement (FBJA, object type 2146; the
-- control centre's "余额调节表" lkCSL01); the account list's "余额表" opens it.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FBJA', '余额调节表', '余额调节表', NULL, 'treasury.dll', 'TTreasuryAdjustBForm', NULL, 2146, NULL, '[B]', NULL, 0, NULL, 'lkCSL01');
-- The long-outstanding unreconciled items (FBJO, object type 2147; the
-- control centre's "长期未达账" lkCSL02).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FBJO', '长期未达账', '长期未达账', NULL, 'treasury.dll', 'TTreasuryOpeningBForm', NULL, 2147, NULL, '[B]', NULL, 0, NULL, 'lkCSL02');
-- The bank journal against the ledger (FBJG, object type 2148; the
-- control centre's "银行存款与总账对账" lkCST09).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FBJG', '银行存款与总账对账', '银行存款与总账对账', NULL, 'treasury.dll', 'TTreasuryGLCollateBForm', NULL, 2148, NULL, '[B]', NULL, 0, NULL, 'lkCST09');
