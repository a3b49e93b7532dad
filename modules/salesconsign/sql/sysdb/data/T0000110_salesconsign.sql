-- The consignment delivery's entry form in the consignment delivery plug-in (SPFE).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('SPFE', '代销发货', '代销发货单', NULL, 'salesconsign.dll', 'TSalBlanketCForm', NULL, 8106, NULL, '[B]', NULL, 0);
