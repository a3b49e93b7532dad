-- The administrators' group holds full right on the cheque objects.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2156, '支票管理', 1, '全部权限', 2156);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2157, '支票套打', 1, '全部权限', 2157);
