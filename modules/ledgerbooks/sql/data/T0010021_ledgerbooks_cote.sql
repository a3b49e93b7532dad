-- The administrators' group holds full right on the multi-column detailed
-- ledger.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2063, '多栏式明细账', 1, '全部权限', 2063);
