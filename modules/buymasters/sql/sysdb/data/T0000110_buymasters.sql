-- The purchase master plug-in's module form: the supplier list (BDSU).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('BDSU', '供应商档案', '供应商档案', NULL, 'buymasters.dll', 'TSupplierListForm', NULL, 1310, NULL, '[B]', NULL, 0);
