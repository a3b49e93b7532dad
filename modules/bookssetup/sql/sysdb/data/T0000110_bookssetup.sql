-- The finance set-up plug-in's module forms (DllFile "bookssetup.dll"):
-- the chart of accounts (F001, object type 2001; the start page's
-- "科目表" lkGLL05). The other codes of the library join as their forms
-- land.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F001', '科目主文件', '科目主文件', NULL, 'bookssetup.dll', 'TFinAccountingEntryBForm', NULL, 2001, NULL, '[B]', NULL, 0, NULL, 'lkGLL05');
-- The posting-account settings (F002, object type 2002) and the voucher
-- words (F008, object type 2008; the start page's "凭证字" lkGLL17).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F002', '记账科目设定', '记账科目设定', NULL, 'bookssetup.dll', 'TFinGLAccountingConfigureMForm', NULL, 2002, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F008', '凭证字', '凭证字', NULL, 'bookssetup.dll', 'TFinVoucherCaBForm', NULL, 2008, NULL, '[B]', NULL, 0, NULL, 'lkGLL17');
-- The accountants' (F004, 2004, lkGLL03) and cashiers' (F005, 2005,
-- lkGLL04) registers.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F004', '财务会计', '财务会计', NULL, 'bookssetup.dll', 'TFinPurseBearerBForm', NULL, 2004, NULL, '[B]', NULL, 0, NULL, 'lkGLL03');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F005', '出纳', '出纳', NULL, 'bookssetup.dll', 'TTillCashierBForm', NULL, 2005, NULL, '[B]', NULL, 0, NULL, 'lkGLL04');
-- The banks (F006, 2006, lkCSL04) and bank accounts (F007, 2007, lkCSL03).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F006', '开户银行', '开户银行', NULL, 'bookssetup.dll', 'TTreasuryBForm', NULL, 2006, NULL, '[B]', NULL, 0, NULL, 'lkCSL04');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F007', '银行账户', '银行账户', NULL, 'bookssetup.dll', 'TTreasuryAccountBForm', NULL, 2007, NULL, '[B]', NULL, 0, NULL, 'lkCSL03');
