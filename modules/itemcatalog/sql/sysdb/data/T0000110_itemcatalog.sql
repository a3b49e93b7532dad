-- The item catalogue plug-in's module forms: the item list (BDMT) and the
-- site maintenance (DMFT, opened by the item list's "场所维护").
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('BDMT', '存货档案', '存货档案', NULL, 'itemcatalog.dll', 'TMaterielListForm', NULL, 1110, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('DMFT', '场所', '场所维护', NULL, 'itemcatalog.dll', 'TDefPlantModuleForm', NULL, 1015, NULL, '[B]', NULL, 0);
