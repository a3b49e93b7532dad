-- The three entry forms of the deposits plug-in: the held-receipt deposit
-- (FBDT, 2206), the bank deposit (FBDC, 2207) and the bank withdrawal
-- (FBDM, 2208), the codes the framework's object-type table gives.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FBDT', '暂存资金存款', '暂存资金存款', NULL, 'deposits.dll', 'TFinTransitionMForm', NULL, 2206, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FBDC', '银行存款', '银行存款', NULL, 'deposits.dll', 'TFinDepositsMForm', NULL, 2207, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FBDM', '银行取款', '银行取款', NULL, 'deposits.dll', 'TFinDrawmoneyMForm', NULL, 2208, NULL, '[B]', NULL, 0, NULL, NULL);
