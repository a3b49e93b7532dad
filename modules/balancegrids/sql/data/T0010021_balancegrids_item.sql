-- The administrators' group holds full right on the check-item balance table.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2076, '辅助核算项目余额表', 1, '全部权限', 2076);
