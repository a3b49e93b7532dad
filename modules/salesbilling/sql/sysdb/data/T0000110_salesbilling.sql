-- The sales invoice's entry form in the sales invoice plug-in (SPIC); the
-- control-centre link "销售账单" (lkSAT03) opens it through FaceControl.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('SPIC', '销售账单', '销售发票', NULL, 'salesbilling.dll', 'TSalInvoiceCForm', NULL, 8103, NULL, '[B]', NULL, 0, NULL, 'lkSAT03');
