-- The administrators' group holds full right on other stock issues.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3521, '其他出库单', 1, '全部权限', 3521);
-- The administrators' group holds full right on both stock issues to partners.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3522, '销售出仓单', 1, '全部权限', 3522);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3523, '采购出仓单', 1, '全部权限', 3523);
