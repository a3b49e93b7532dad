-- The administrators' group holds full right on the check-item general
-- ledger and the check-item detailed ledger.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2066, '辅助核算项目总账', 1, '全部权限', 2066);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2067, '辅助核算项目明细账', 1, '全部权限', 2067);
