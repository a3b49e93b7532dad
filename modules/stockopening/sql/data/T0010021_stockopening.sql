-- The administrators' group holds full right on the opening stock.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3509, '存货期初入库', 1, '全部权限', 3509);
