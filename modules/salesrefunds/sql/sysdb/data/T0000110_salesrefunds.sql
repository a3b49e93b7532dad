-- The sales return's entry form in the sales return plug-in (SPTC).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('SPTC', '销售退货', '销售退货单', NULL, 'salesrefunds.dll', 'TSalReturnCForm', NULL, 8104, NULL, '[B]', NULL, 0);
