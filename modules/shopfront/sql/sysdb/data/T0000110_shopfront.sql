-- The retail sale's entry form in the retail sales plug-in (SPBC).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('SPBC', '零售单', '零售单', NULL, 'shopfront.dll', 'TSalRetailCForm', NULL, 8109, NULL, '[B]', NULL, 0, NULL, NULL);
