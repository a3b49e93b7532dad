-- The administrators' group holds full right on the stock receipts from
-- partners and on the batch and serial ledgers.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3512, '采购入仓单', 1, '全部权限', 3512);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3513, '销售入仓单', 1, '全部权限', 3513);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3531, '序列号管理', 1, '全部权限', 3531);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3533, '序列号出入库', 1, '全部权限', 3533);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3541, '批次管理', 1, '全部权限', 3541);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3543, '批次出入库', 1, '全部权限', 3543);
