-- The profit-and-loss carry-forward (FAGF) and the automatic transfers
-- (FAGA), function objects of the tab "账务处理": their runs write GL
-- vouchers (and the carry-forward set-up or the transfer definitions)
-- under them. The exchange-rate adjustment (2052) is the voucher desk's.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2053, 'FAGF', '结转损益', '总账期末结转损益', NULL, 0, 2053, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2054, 'FAGA', '自动转账', '总账期末自动转账', NULL, 0, 2054, 0, 'G', 1, '1111');
