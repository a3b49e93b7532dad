-- The issue to production (WHLO, 3526) and the return from production
-- (WHLI, 3516) in the production issue plug-in.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('WHLO', '生产领料单', '生产领料单', NULL, 'productionissue.dll', 'TLineUseMForm', NULL, 3526, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('WHLI', '生产退料单', '生产退料单', NULL, 'productionissue.dll', 'TLineReturnMForm', NULL, 3516, NULL, '[B]', NULL, 0);
