-- The print library's module forms: list printing (PRTB) and document
-- printing (PRTD). No tree nodes: the forms that print open them.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('PRTB', '打印预览', NULL, NULL, 'printbay.dll', 'TPrtBrowseChildForm', NULL, 0, NULL, '[B]', NULL, 1, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('PRTD', '打印预览', NULL, NULL, 'printbay.dll', 'TPrtDocChildForm', NULL, 0, NULL, '[B]', NULL, 1, NULL, NULL);
