-- The consignment delivery's entry form in the consignment delivery plug-in (SPFE); the
-- control-centre link "代销发货" (lkSAT14) opens it through FaceControl.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('SPFE', '代销发货', '代销发货单', NULL, 'salesconsign.dll', 'TSalBlanketCForm', NULL, 8106, NULL, '[B]', NULL, 0, NULL, 'lkSAT14');
