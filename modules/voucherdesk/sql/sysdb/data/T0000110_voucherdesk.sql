-- The voucher entry form in the voucher desk plug-in: GL vouchers (FAVC).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('FAVC', '记账凭证', '会计凭证', NULL, 'voucherdesk.dll', 'TFinVoucherMForm', NULL, 2101, NULL, '[B]', NULL, 0);
-- GL journal: the voucher lines in voucher order (FAVB).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('FAVB', '会计分录序时簿', '序时簿', NULL, 'voucherdesk.dll', 'TFinVoucherBForm', NULL, 2171, NULL, '[B]', NULL, 0);
-- Voucher templates: entered, approved and changed in their entry form (FAVT).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('FAVT', '凭证模板', '模板', NULL, 'voucherdesk.dll', 'TFinVTempletMForm', NULL, 2102, NULL, '[B]', NULL, 0);
