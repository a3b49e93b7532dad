-- The automatic transfers (module FAGA), a function object of the tab
-- "账务处理": its definitions are kept and its vouchers made under it.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2054, 'FAGA', '自动转账', '总账期末自动转账', NULL, 0, 2054, 0, 'G', 1, '1111');
