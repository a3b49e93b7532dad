-- The stock receipts from suppliers and from customers (tab "W"): bills over
-- QX_INVDocSuppInto / QX_INVDocCustInto, not posted when approved, with the
-- default line quantity rules (as the stock issues to partners).
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3512, 'WHIS', '采购入仓单', '采购入仓单', 'QX_INVDocSuppInto', 1, 3512, 0, 'W', 1, '1111', 'Q', 'U', 'Q', 0, 1);
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3513, 'WHIC', '销售入仓单', '销售入仓单', 'QX_INVDocCustInto', 1, 3513, 0, 'W', 1, '1111', 'Q', 'U', 'Q', 0, 1);
-- The batch and serial ledgers (tab "W"): the record browses, whose dialogs
-- complete and correct the records (a level that allows editing), and the
-- file browses with the movements.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3531, 'WHSB', '序列号管理', '序列号记录', 'QX_INVSerialBook', 0, 3531, 0, 'W', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3533, 'WHSR', '序列号出入库', '序列号事务报表', 'QX_INVSerialFile', 0, 3533, 0, 'W', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3541, 'WHLB', '批次管理', '批次记录', 'QX_INVBatchBook', 0, 3541, 0, 'W', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3543, 'WHLR', '批次出入库', '批次档案查询', 'QX_INVBatchFile', 0, 3543, 0, 'W', 1, '1111');
