-- The stock receipts' entry forms in the stock receipt plug-in: other
-- receipts (WHII), receipts from suppliers (WHIS) and from customers (WHIC).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('WHII', '其他入库单', '其他入库单', NULL, 'stockreceive.dll', 'TInvIntoMForm', NULL, 3511, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('WHIS', '采购入仓', '采购入仓单', NULL, 'stockreceive.dll', 'TInvSuppIntoMForm', NULL, 3512, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('WHIC', '销售入仓单', '销售入仓单', NULL, 'stockreceive.dll', 'TInvCustIntoMForm', NULL, 3513, NULL, '[B]', NULL, 0);
