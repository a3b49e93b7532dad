-- The administrators' group holds full right on the opening balances.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2003, '会计科目余额初始化', 1, '全部权限', 2003);
