-- The purchase return's entry form in the purchase return plug-in (PUTC).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('PUTC', '退货', '采购退货', NULL, 'buyrefunds.dll', 'TPurReturnCForm', NULL, 3304, NULL, '[B]', NULL, 0, NULL, NULL);
