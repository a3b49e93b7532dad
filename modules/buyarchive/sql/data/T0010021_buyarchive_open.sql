-- The administrators' rights on the open lists of the purchase records.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3334, '未结算预付款清单', 1, '全部权限', 3334);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3333, '待采购货品申请', 1, '全部权限', 3333);
