-- The purchase receipt's entry form in the purchase receipt plug-in (PUDC).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('PUDC', '收货采购订单', '收货采购订单', NULL, 'buyintake.dll', 'TPurReceiptCForm', NULL, 3302, NULL, '[B]', NULL, 0, NULL, NULL);
