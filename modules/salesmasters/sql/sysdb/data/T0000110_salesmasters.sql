-- The sales master plug-in's module form: the customer list (SDCU).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('SDCU', '客户档案', '客户档案', NULL, 'salesmasters.dll', 'TCustomerListForm', NULL, 1810, NULL, '[B]', NULL, 0);
-- The sales organisation: sales offices (SDSO), salespersons (SDSP) and
-- sales organisations (SDOG), which open one another.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('SDSO', '销售部门', '销售部门', NULL, 'salesmasters.dll', 'TDefSOfficeForm', NULL, 1804, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('SDSP', '销售员', '销售员', NULL, 'salesmasters.dll', 'TDefSpForm', NULL, 1820, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('SDOG', '销售事业部', '销售事业部', NULL, 'salesmasters.dll', 'TDefSOrganizationForm', NULL, 1801, NULL, '[B]', NULL, 0);
