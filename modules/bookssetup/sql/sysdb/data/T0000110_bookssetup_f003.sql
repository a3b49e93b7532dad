-- The opening balances (F003, object type 2003; the start page's
-- "科目期初余额" lkINT01) and their node in the folder "基础资料", after the
-- chart of accounts.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F003', '会计科目余额初始化', '会计科目余额初始化', NULL, 'bookssetup.dll', 'TFinAccountingBalanceMForm', NULL, 2003, NULL, '[B]', NULL, 0, NULL, 'lkINT01');
