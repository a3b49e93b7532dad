-- The period-end runs in the ledger runs plug-in: the recurring voucher run
-- (FARB) and the reversal run (FARR).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('FARB', '经常性记账', '凭证模板', NULL, 'ledgerruns.dll', 'TFinBatchpostForm', NULL, 2162, NULL, '[B]', NULL, 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('FARR', '冲销凭证', '红字冲销', NULL, 'ledgerruns.dll', 'TFinRunReverseForm', NULL, 2161, NULL, '[B]', NULL, 0);
