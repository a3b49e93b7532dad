-- The sales pricing modules of the tariffbooks plug-in: the price lists
-- (SDPL, 8020), the discounts (SDPD, 8030) and the base price list (SDPB,
-- 8021).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('SDPL', '销售价目表', '价目表', '特殊定价', 'tariffbooks.dll', 'TPriceListMForm', NULL, 8020, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('SDPD', '销售折扣', '价目表折扣', '特殊折扣', 'tariffbooks.dll', 'TPriceDiscMForm', NULL, 8030, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('SDPB', '销售基础价格清单', '基础价格', '基础价目表', 'tariffbooks.dll', 'TPriceBaseListForm', NULL, 8021, NULL, '[B]', NULL, 0, NULL, NULL);
