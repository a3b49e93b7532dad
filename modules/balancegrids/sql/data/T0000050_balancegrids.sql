-- The account balance table (F071), the trial balance (F072) and the account
-- summary (F075), books of the tab "账务处理". Their lists
-- (QX_FINAcctBalance, QX_FINAcctCollect) are read by other modules too, so
-- no type names them as its data object; their rights lines name these
-- types. (The daily report's row, 2073, comes with its batches:
-- T0000050_balancegrids_daily.sql.)
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2071, 'F071', '科目余额表', '总账科目余额表', NULL, 0, 2071, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2072, 'F072', '余额试算平衡表', '总账余额试算平衡表', NULL, 0, 2072, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2075, 'F075', '科目汇总表', '总账科目汇总表', NULL, 0, 2075, 0, 'G', 1, '1111');
