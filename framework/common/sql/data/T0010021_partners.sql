-- The administrators' group holds full right on customers, sales offices
-- and salespersons.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 1810, '客户', 1, '全部权限', 1810);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 1804, '销售办事处', 1, '全部权限', 1804);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 1820, '销售员', 1, '全部权限', 1820);
-- The administrators' group holds full right on suppliers, purchase
-- organisations and buyers.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 1310, '供应商', 1, '全部权限', 1310);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 1311, '采购部门', 1, '全部权限', 1311);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 1312, '采购员', 1, '全部权限', 1312);
-- The administrators' group holds full right on sales organisations and
-- stock keepers.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 1801, '销售事业部', 1, '全部权限', 1801);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 1031, '库管员', 1, '全部权限', 1031);
