-- The administrators' group holds full right on purchase orders.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3301, '采购订单', 1, '全部权限', 3301);
