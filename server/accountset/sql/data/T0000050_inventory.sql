-- The inventory and production bills (tab "W" of the rights dialog), which
-- post a voucher when approved; their line quantity rules are the defaults
-- "Q", "U", "Q".
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3503, NULL, '存货调拨单', '存货调拨单', 'QX_INVDocMovement', 1, 3503, 0, 'W', 1, '1111', 'Q', 'U', 'Q', 1, 1);
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3504, NULL, '库存盘点单', '库存盘点单', 'QX_INVDocStockCheck', 1, 3504, 0, 'W', 1, '1111', 'Q', 'U', 'Q', 1, 1);
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3505, NULL, '形态转换单', '形态转换单', 'QX_INVDocBuiltup', 1, 3505, 0, 'W', 1, '1111', 'Q', 'U', 'Q', 1, 1);
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3506, NULL, '存货费用分摊', '存货费用分摊', 'QX_INVDocCostShare', 1, 3506, 0, 'W', 1, '1111', 'Q', 'U', 'Q', 1, 1);
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3511, NULL, '其他入库单', '其他入库单', 'QX_INVDocInto', 1, 3511, 0, 'W', 1, '1111', 'Q', 'U', 'Q', 1, 1);
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3516, NULL, '生产退料单', '生产退料单', 'QX_INVDocLineReturn', 1, 3516, 0, 'W', 1, '1111', 'Q', 'U', 'Q', 1, 1);
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3517, NULL, '产品入库单', '产品入库单', 'QX_INVDocProductInto', 1, 3517, 0, 'W', 1, '1111', 'Q', 'U', 'Q', 1, 1);
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3526, NULL, '生产领料单', '生产领料单', 'QX_INVDocLineUse', 1, 3526, 0, 'W', 1, '1111', 'Q', 'U', 'Q', 1, 1);
