-- The administrators' group holds full right on the period close.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2055, '期末结账', 1, '全部权限', 2055);
