-- The administrators' group holds full right on other stock issues.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3521, '其他出库单', 1, '全部权限', 3521);
