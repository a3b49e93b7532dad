-- The purchase requisition's entry form (PURC, 3308) in the requisition
-- plug-in.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('PURC', '采购申请', '采购申请', NULL, 'buyneeds.dll', 'TPurRequestCForm', NULL, 3308, NULL, '[B]', NULL, 0, NULL, NULL);
-- The sourcing browse of requisition lines (PURB, rights of 3371).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('PURB', '采购申请货源确认', '采购申请货源确认', NULL, 'buyneeds.dll', 'TPurRequestSForm', NULL, 3371, NULL, '[B]', NULL, 0, NULL, NULL);
