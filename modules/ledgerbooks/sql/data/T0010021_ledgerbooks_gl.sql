-- The administrators' group holds full right on the general ledger.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2061, '总分类账', 1, '全部权限', 2061);
