-- The finished-goods receipt's entry form (WHPI, 3517) in the production
-- receipt plug-in.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('WHPI', '产品入库单', '产品入库单', NULL, 'productionintake.dll', 'TProductIntoMForm', NULL, 3517, NULL, '[B]', NULL, 0);
