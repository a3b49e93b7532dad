-- The multi-column detailed ledger (F063, object type 2063): the voucher
-- lines of a multi-column layout's accounts, spread into the layout's
-- columns.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('F063', '多栏式明细账', '多栏账', NULL, 'ledgerbooks.dll', 'TFinGLCoteDetailedBForm', NULL, 2063, NULL, '[B]', NULL, 0, NULL, NULL);
