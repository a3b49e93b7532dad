-- The administrators' group holds full right on the inventory and
-- production bills.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3503, '存货调拨单', 1, '全部权限', 3503);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3504, '库存盘点单', 1, '全部权限', 3504);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3505, '形态转换单', 1, '全部权限', 3505);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3506, '存货费用分摊', 1, '全部权限', 3506);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3511, '其他入库单', 1, '全部权限', 3511);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3516, '生产退料单', 1, '全部权限', 3516);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3517, '产品入库单', 1, '全部权限', 3517);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3526, '生产领料单', 1, '全部权限', 3526);
