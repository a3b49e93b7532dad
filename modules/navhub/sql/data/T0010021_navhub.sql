-- The administrators' group holds full right on the set-up objects.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 1005, '启用账套', 1, '全部权限', 1005);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 1006, '账套参数', 1, '全部权限', 1006);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2001, '会计科目', 1, '全部权限', 2001);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2002, '记账科目设定', 1, '全部权限', 2002);
