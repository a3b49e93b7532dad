-- The check-item balance table (F076) and its linked twin (F076S) in the
-- balance tables plug-in. The twin has no tree node: the linked check-item
-- detailed ledger (F067S) opens it by its code with its own conditions.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F076', '辅助核算项目余额表', '核算项余额表', NULL, 'balancegrids.dll', 'TFinGLItemBalanceBForm', NULL, 2076, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F076S', '核算项余额表 - 联查', NULL, NULL, 'balancegrids.dll', 'TFinGLItemSBalanceBForm', NULL, 2076, NULL, '[B]', NULL, 0, NULL, NULL);
