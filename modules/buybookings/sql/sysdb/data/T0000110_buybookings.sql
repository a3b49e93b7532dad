-- The purchase order's entry form in the purchase order plug-in (PUOC).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('PUOC', '采购订单', '采购订单', NULL, 'buybookings.dll', 'TPurOrderCForm', NULL, 3301, NULL, '[B]', NULL, 0, NULL, NULL);
