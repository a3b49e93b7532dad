-- The administrators' group holds full right on sales returns.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8104, '销售退货', 1, '全部权限', 8104);
