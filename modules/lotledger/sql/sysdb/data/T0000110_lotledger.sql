-- The lotledger plug-in's browses: the record list and the file with its
-- movements.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('WHLB', '批次管理', '批次管理', NULL, 'lotledger.dll', 'TBatchDocBForm', NULL, 3541, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('WHLR', '批次出入库', '批次出入库', NULL, 'lotledger.dll', 'TBatchReportBForm', NULL, 3543, NULL, '[B]', NULL, 0);
