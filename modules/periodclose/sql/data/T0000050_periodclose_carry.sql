-- The profit-and-loss carry-forward (module FAGF), a function object of
-- the tab "账务处理": its run writes the carry-forward set-up and vouchers.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2053, 'FAGF', '结转损益', '总账期末结转损益', NULL, 0, 2053, 0, 'G', 1, '1111');
