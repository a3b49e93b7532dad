-- The administrators' group holds full right on the period-end runs.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2161, '冲销凭证', 1, '全部权限', 2161);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2162, '经常性记账', 1, '全部权限', 2162);
