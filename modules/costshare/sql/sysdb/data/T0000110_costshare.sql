-- The inventory cost allocation's entry form in the cost allocation plug-in (WHRC).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('WHRC', '库存费用分摊', '存货费用分摊', NULL, 'costshare.dll', 'TInvCostShareCForm', NULL, 3506, NULL, '[B]', NULL, 0);
