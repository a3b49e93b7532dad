-- The cash plug-in's module forms (DllFile "till.dll"): the cash account
-- list with its initialisation (FCJI, object type 2150; the control
-- centre's "现金账户初始化" lkCSL06). The other codes of the library
-- (FCJC 2152, FCJD 2153, FCJG 2155, FCJP 2159) join as their forms land.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FCJI', '现金账户初始化', '现金账户初始化', NULL, 'till.dll', 'TTillInitBForm', NULL, 2150, NULL, '[B]', NULL, 0, NULL, 'lkCSL06');
-- The cash journal (FCJL, object type 2151; the control centre's "现金日记账"
-- lkCST01); the daily report and the collation open it with "S:W".
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FCJL', '现金日记账', '现金日记账', NULL, 'till.dll', 'TTillJournalBForm', NULL, 2151, NULL, '[B]', NULL, 0, NULL, 'lkCST01');
-- The receipts-payments running ledger (FCJW, object type 2154; the control
-- centre's "现金收付流水账" lkCST10).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FCJW', '现金收付流水账', '现金收付流水账', NULL, 'till.dll', 'TTillWasteBookBForm', NULL, 2154, NULL, '[B]', NULL, 0, NULL, 'lkCST10');
-- --- i85: the cashier period-end forms
-- The cashier closing (FCJP, object type 2159; the control centre's
-- "出纳结账" lkCST04).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FCJP', '出纳结账', '出纳结账', NULL, 'till.dll', 'TTillAccountPostForm', NULL, 2159, NULL, '[B]', NULL, 0, NULL, 'lkCST04');
-- The cash daily report (FCJD, 2153; "现金日报表" lkCSL09) and the collation
-- with the ledger (FCJG, 2155; "现金对账" lkCST07).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FCJD', '现金日报表', '现金日报表', NULL, 'till.dll', 'TTillDayrepBForm', NULL, 2153, NULL, '[B]', NULL, 0, NULL, 'lkCSL09');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FCJG', '现金对账', '现金对账', NULL, 'till.dll', 'TTillCollateBForm', NULL, 2155, NULL, '[B]', NULL, 0, NULL, 'lkCST07');
-- The cash count sheets (FCJC, 2152; "现金盘点" lkCST06).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FCJC', '现金盘点单', '现金盘点单', NULL, 'till.dll', 'TTillCheckBForm', NULL, 2152, NULL, '[B]', NULL, 0, NULL, 'lkCST06');
