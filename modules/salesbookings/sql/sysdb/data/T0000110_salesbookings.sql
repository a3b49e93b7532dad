-- The sales order's entry form in the sales order plug-in (SPOC).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('SPOC', '销售订单', '销售订单', NULL, 'salesbookings.dll', 'TSalOrderCForm', NULL, 8101, NULL, '[B]', NULL, 0, NULL, 'lkSAT01');
