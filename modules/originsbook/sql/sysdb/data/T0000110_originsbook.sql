-- The item-source lists of the originsbook plug-in: customers' items
-- (SDIS, 3612) and suppliers' items (BDIS, 3611).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('SDIS', '客户存货', '客户料号', '客户存货描述', 'originsbook.dll', 'TCustSourceBForm', NULL, 3612, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('BDIS', '供应商存货', '供应商料号', '供应商存货描述', 'originsbook.dll', 'TSuppSourceBForm', NULL, 3611, NULL, '[B]', NULL, 0, NULL, NULL);
