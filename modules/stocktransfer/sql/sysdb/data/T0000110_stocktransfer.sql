-- The stock transfer's entry form in the stock transfer plug-in (WHMC).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('WHMC', '存货调拨', '存货调拨单', NULL, 'stocktransfer.dll', 'TInvMovementCForm', NULL, 3503, NULL, '[B]', NULL, 0);
