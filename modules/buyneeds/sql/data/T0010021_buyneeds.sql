-- The administrators' group holds full right on purchase requisitions and
-- on confirming their sourcing.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3308, '采购申请', 1, '全部权限', 3308);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3371, '采购申请货源确认', 1, '全部权限', 3371);
