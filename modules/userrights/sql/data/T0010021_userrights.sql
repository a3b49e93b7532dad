-- The administrators' group holds full right on the user and group lists.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 1001, '系统用户', 1, '全部权限', 1001);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 1002, '用户权限组', 1, '全部权限', 1002);
