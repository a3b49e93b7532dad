-- The sales delivery's entry form in the sales delivery plug-in (SPDC); the
-- control-centre link "发　　货" (lkSAT02) opens it through FaceControl.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('SPDC', '销售发货', '销售发货单', NULL, 'salesshipping.dll', 'TSalDeliveryCForm', NULL, 8102, NULL, '[B]', NULL, 0, NULL, 'lkSAT02');
