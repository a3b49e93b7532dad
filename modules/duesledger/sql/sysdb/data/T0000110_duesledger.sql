-- The receivables plug-in's entry forms: the sales receipt (FRAC) and the
-- sales refund (FRTC); the control-centre pages open them through
-- FaceControl.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FRAC', '销售收款', '销售收款单', NULL, 'duesledger.dll', 'TFinGatheringMForm', NULL, 2302, NULL, '[B]', NULL, 0, NULL, 'lkSAT08');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FRTC', '销售退款', '销售退款单', NULL, 'duesledger.dll', 'TFinRecrefMForm', NULL, 2303, NULL, '[B]', NULL, 0, NULL, 'lkSAT11');
-- The receivable write-off (module code "2309", the code the object-type
-- table names for 2309).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('2309', '应收冲销', '应收冲销单', NULL, 'duesledger.dll', 'TFinRecCheckMForm', NULL, 2309, NULL, '[B]', NULL, 0, NULL, 'lkSAT16');
-- The receivable lists: the customer balance table (FRBL, 2381), the
-- settlement records (FRSL, 2382) and the advance receipt notices (FRGL,
-- under the income document's rights 2304).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FRBL', '客户余额表', '客户余额', NULL, 'duesledger.dll', 'TFinReceivableBForm', NULL, 2381, NULL, '[B]', NULL, 0, NULL, 'lkSAL16');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FRSL', '应收帐结算记录', '应收帐款结算', NULL, 'duesledger.dll', 'TFinRecBalanceBForm', NULL, 2382, NULL, '[B]', NULL, 0, NULL, 'lkSAL05');
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FRGL', '预收款通知', '预收款通知', NULL, 'duesledger.dll', 'TFinGathpreBForm', NULL, 2304, NULL, '[B]', NULL, 0, NULL, NULL);
-- The income document (FRPC, 2304): money received that settles no bill.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FRPC', '收款', '收款单', NULL, 'duesledger.dll', 'TFinIncomeMForm', NULL, 2304, NULL, '[B]', NULL, 0, NULL, NULL);
