-- The administrators' rights on the purchase query lists.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3398, '采购凭证清单', 1, '全部权限', 3398);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3362, '采购概要-订单', 1, '全部权限', 3362);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3363, '采购概要-账单', 1, '全部权限', 3363);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3364, '采购概要-收货', 1, '全部权限', 3364);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3367, '采购明细-订单', 1, '全部权限', 3367);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3368, '采购明细-账单', 1, '全部权限', 3368);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3369, '采购明细-收货', 1, '全部权限', 3369);
-- The administrators' rights on the purchase follow-up lists (i126).
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3336, '未开票收货清单', 1, '全部权限', 3336);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3337, '应付款清单', 1, '全部权限', 3337);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3338, '采购付款记录', 1, '全部权限', 3338);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3339, '供应商对账单', 1, '全部权限', 3339);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3397, '待收货采购清单', 1, '全部权限', 3397);
