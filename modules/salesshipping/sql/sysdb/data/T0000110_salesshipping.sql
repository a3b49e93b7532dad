-- The sales delivery's entry form in the sales delivery plug-in (SPDC).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('SPDC', '销售发货', '销售发货单', NULL, 'salesshipping.dll', 'TSalDeliveryCForm', NULL, 8102, NULL, '[B]', NULL, 0);
