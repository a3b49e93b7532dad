-- The cheque plug-in's module form (DllFile "draftbook.dll"): the cheque
-- list "支票管理" (FBCQ, object type 2156; the control centre's lkCST08).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FBCQ', '支票管理', '支票管理', NULL, 'draftbook.dll', 'TDraftBookBForm', NULL, 2156, NULL, '[B]', NULL, 0, NULL, 'lkCST08');
