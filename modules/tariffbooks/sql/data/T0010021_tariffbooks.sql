-- The administrators' group holds full right on the price lists, the base
-- price list and the discounts.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8020, '销售价目表', 1, '全部权限', 8020);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8021, '基础价目表', 1, '全部权限', 8021);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8030, '销售折扣', 1, '全部权限', 8030);
