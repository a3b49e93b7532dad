-- The sales master plug-in's module form: the customer list (SDCU).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('SDCU', '客户档案', '客户档案', NULL, 'salesmasters.dll', 'TCustomerListForm', NULL, 1810, NULL, '[B]', NULL, 0);
