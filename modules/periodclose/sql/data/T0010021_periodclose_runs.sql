-- The administrators' group holds full right on the carry-forward and the
-- automatic transfers.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2053, '结转损益', 1, '全部权限', 2053);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2054, '自动转账', 1, '全部权限', 2054);
