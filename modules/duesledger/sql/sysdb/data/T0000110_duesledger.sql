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
