-- The GL period-end forms in the period-end plug-in: the voucher data
-- check (FAGC), the voucher posting (FAGP), the exchange-rate adjustment
-- (FAGR), the profit-and-loss carry-forward (FAGF), the automatic
-- transfers (FAGA) and the period close (FAGE).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('FAGC', '凭证检查', '凭证检查', NULL, 'periodclose.dll', 'TFinGLVoucherCheckMForm', NULL, 2050, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('FAGP', '凭证登帐', '凭证登帐', NULL, 'periodclose.dll', 'TFinGLVoucherPostMForm', NULL, 2051, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('FAGR', '期末调汇', '期末调汇', NULL, 'periodclose.dll', 'TFinGLAdjustRateMForm', NULL, 2052, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('FAGF', '结转损益', '结转损益', NULL, 'periodclose.dll', 'TFinGLCarryForwardMForm', NULL, 2053, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('FAGA', '自动转账', '自动转账', NULL, 'periodclose.dll', 'TFinGLAutoPostMForm', NULL, 2054, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('FAGE', '期末结账', '期末结账', NULL, 'periodclose.dll', 'TFinGLPeriodPostMForm', NULL, 2055, NULL, '[B]', NULL, 0);
