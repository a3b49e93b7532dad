-- The pre-billing document's entry form in the pre-billing plug-in
-- (SPPC). The framework's table from object types to module codes keeps
-- none for 8108, so a base or target reference to a pre-billing document
-- opens no module; the code is the module row's own.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('SPPC', '预留账单', '预留账单', NULL, 'salesdraftbills.dll', 'TSalPreBillingCForm', NULL, 8108, NULL, '[B]', NULL, 0, NULL, NULL);
