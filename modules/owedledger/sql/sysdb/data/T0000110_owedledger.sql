-- The payables plug-in's entry forms: purchase payments (FPAC) and
-- purchase refunds (FPTC); the control-centre links "采购付款" (lkPUT08)
-- and "采购退款" (lkPUT09) open them through FaceControl.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FPAC', '采购付款', '付款单', '应付款', 'owedledger.dll', 'TFinPaymentMForm', NULL, 2202, NULL, '[B]', NULL, 0, NULL, 'lkPUT08');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FPTC', '采购退款', '退款单', '应付款', 'owedledger.dll', 'TFinPayrefMForm', NULL, 2203, NULL, '[B]', NULL, 0, NULL, 'lkPUT09');
-- The expenditure (FPPC, 2204): money paid that settles no bill.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FPPC', '支出', '支出单', NULL, 'owedledger.dll', 'TFinPayoutMForm', NULL, 2204, NULL, '[B]', NULL, 0, NULL, NULL);
-- The payable write-off (module code "2209", the code the object-type
-- table names for 2209); the control-centre link lkPUT13 opens it.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('2209', '应付冲销', '应付冲销单', NULL, 'owedledger.dll', 'TFinPayCheckMForm', NULL, 2209, NULL, '[B]', NULL, 0, NULL, 'lkPUT13');
-- The payable lists: the supplier balance table (FPBL, 2281), the
-- settlement records (FPSL, 2282) and the advance payment requests (FPGL,
-- under the rights of the expenditure, 2204).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FPBL', '供应商余额表', '供应商余额', NULL, 'owedledger.dll', 'TFinPayableBForm', NULL, 2281, NULL, '[B]', NULL, 0, NULL, 'lkPUL16');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FPSL', '应付帐结算清单', '应付帐款结算', NULL, 'owedledger.dll', 'TFinPayBalanceBForm', NULL, 2282, NULL, '[B]', NULL, 0, NULL, 'lkPUL15');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FPGL', '预付款请求', '预付款请求', NULL, 'owedledger.dll', 'TFinPaypreBForm', NULL, 2204, NULL, '[B]', NULL, 0, NULL, NULL);
