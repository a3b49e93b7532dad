-- The purchase invoice's entry form in the purchase invoice plug-in (PUIC).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('PUIC', '采购账单', '采购账单', NULL, 'buybilling.dll', 'TPurInvoiceCForm', NULL, 3303, NULL, '[B]', NULL, 0, NULL, NULL);
