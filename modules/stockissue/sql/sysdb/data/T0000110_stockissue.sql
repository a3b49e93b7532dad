-- The stock issues' entry forms in the stock issue plug-in: other issues
-- (WHOI), issues to suppliers (WHOS) and issues to customers (WHOC).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('WHOI', '内部出库单', '其他出库单', NULL, 'stockissue.dll', 'TInvOutMForm', NULL, 3521, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('WHOS', '采购出仓', '采购出仓单', NULL, 'stockissue.dll', 'TInvSuppOutMForm', NULL, 3523, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('WHOC', '销售出仓单', '销售出仓单', NULL, 'stockissue.dll', 'TInvCustOutMForm', NULL, 3522, NULL, '[B]', NULL, 0);
