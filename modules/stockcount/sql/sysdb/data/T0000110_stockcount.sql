-- The stock count's entry form in the stock count plug-in (WHCC).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('WHCC', '库存盘点单', '库存盘点单', NULL, 'stockcount.dll', 'TInvStockCheckCForm', NULL, 3504, NULL, '[B]', NULL, 0);
