-- The check-item detailed ledger (F067, object type 2067) and its linked
-- twin (F067S, opened by the linked check-item books with their conditions;
-- same object type).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F067', '辅助核算项目明细账', '项目明细账', NULL, 'ledgerbooks.dll', 'TFinGLItemDetailedBForm', NULL, 2067, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F067S', '辅助核算项目明细账 - 联查', NULL, NULL, 'ledgerbooks.dll', 'TFinGLItemSDetailedBForm', NULL, 2067, NULL, '[B]', NULL, 0, NULL, NULL);
