-- The tagledger plug-in's browses: the record list and the file with its
-- movements.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('WHSB', '序列号管理', '序列号管理', NULL, 'tagledger.dll', 'TSerialDocBForm', NULL, 3531, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('WHSR', '序列号出入库', '序列号出入库', NULL, 'tagledger.dll', 'TSerialReportBForm', NULL, 3533, NULL, '[B]', NULL, 0);
