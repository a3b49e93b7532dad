-- The item catalogue plug-in's module forms: the item list (BDMT) and the
-- site maintenance (DMFT, opened by the item list's "场所维护").
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('BDMT', '存货档案', '存货档案', NULL, 'itemcatalog.dll', 'TMaterielListForm', NULL, 1110, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('DMFT', '场所', '场所维护', NULL, 'itemcatalog.dll', 'TDefPlantModuleForm', NULL, 1015, NULL, '[B]', NULL, 0);
-- The warehouses (BDWH, opened by the item list's "仓库维护").
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('BDWH', '仓库', '仓库维护', NULL, 'itemcatalog.dll', 'TDefWareHouseForm', NULL, 1030, NULL, '[B]', NULL, 0);
-- The site stock query (BDFS).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('BDFS', '场所现存量查询', '场所库存查询', NULL, 'itemcatalog.dll', 'TMaterielFindForm', NULL, 1120, NULL, '[B]', NULL, 0);
-- The forecast stock query (BDFC).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('BDFC', '预测库存量查询', '预测库存查询', NULL, 'itemcatalog.dll', 'TMaterielForeForm', NULL, 1130, NULL, '[B]', NULL, 0);
-- The stock keepers (BDCS).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('BDCS', '库管员', '库管员', NULL, 'itemcatalog.dll', 'TDefCustosForm', NULL, 1031, NULL, '[B]', NULL, 0);
