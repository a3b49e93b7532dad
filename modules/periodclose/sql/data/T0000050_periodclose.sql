-- The voucher data check (module FAGC) and the voucher posting (module
-- FAGP), function objects of the tab "账务处理": the check's rate repair
-- writes the voucher lines' currency columns, the posting's batches the
-- balance tables and the vouchers' posting marks under them.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2050, 'FAGC', '凭证检查', '总账凭证数据检查', NULL, 0, 2050, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2051, 'FAGP', '凭证登帐', '总账凭证登帐', NULL, 0, 2051, 0, 'G', 1, '1111');
