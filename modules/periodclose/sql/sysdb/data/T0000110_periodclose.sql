-- The GL period-end forms in the period-end plug-in: the voucher data
-- check (FAGC), the voucher posting (FAGP) and the period close (FAGE).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('FAGC', '凭证检查', '凭证检查', NULL, 'periodclose.dll', 'TFinGLVoucherCheckMForm', NULL, 2050, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('FAGP', '凭证登帐', '凭证登帐', NULL, 'periodclose.dll', 'TFinGLVoucherPostMForm', NULL, 2051, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('FAGE', '期末结账', '期末结账', NULL, 'periodclose.dll', 'TFinGLPeriodPostMForm', NULL, 2055, NULL, '[B]', NULL, 0);
