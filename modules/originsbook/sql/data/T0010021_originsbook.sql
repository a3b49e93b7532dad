-- The administrators' group holds full right on the item sources.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3611, '供应商存货', 1, '全部权限', 3611);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3612, '客户存货', 1, '全部权限', 3612);
