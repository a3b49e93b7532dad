-- The administrators' group holds full right on the item master's objects.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 1015, '场所', 1, '全部权限', 1015);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 1030, '仓库', 1, '全部权限', 1030);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 1110, '存货档案', 1, '全部权限', 1110);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 1120, '场所库存查询', 1, '全部权限', 1120);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 1130, '预测库存查询', 1, '全部权限', 1130);
