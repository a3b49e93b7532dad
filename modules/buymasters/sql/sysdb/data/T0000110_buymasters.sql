-- The purchase master plug-in's module form: the supplier list (BDSU).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('BDSU', '供应商档案', '供应商档案', NULL, 'buymasters.dll', 'TSupplierListForm', NULL, 1310, NULL, '[B]', NULL, 0);
-- The purchase organisations (BDPO) and buyers (BDBY), which open each other.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('BDBY', '采购员', '采购员', NULL, 'buymasters.dll', 'TDefBuyerForm', NULL, 1312, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('BDPO', '采购部门', '采购部门', NULL, 'buymasters.dll', 'TDefPOrganizationForm', NULL, 1311, NULL, '[B]', NULL, 0);
