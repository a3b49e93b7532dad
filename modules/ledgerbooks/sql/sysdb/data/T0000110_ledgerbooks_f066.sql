-- The check-item general ledger in the ledger books plug-in: the book
-- (F066) and its linked twin (F066S), which callers open by module code
-- with a condition record; both count as object type 2066.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F066', '辅助核算项目总账', '核算项目总账', NULL, 'ledgerbooks.dll', 'TFinGLItemBForm', NULL, 2066, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F066S', '辅助核算项目总账 - 联查', '核算项目总账', NULL, 'ledgerbooks.dll', 'TFinGLItemSBForm', NULL, 2066, NULL, '[B]', NULL, 0, NULL, NULL);
