-- The administrators' rights on the sales analysis reports.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8150, '销售汇总', 1, '全部权限', 8150);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8151, '销售按月汇总表', 1, '全部权限', 8151);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8152, '销售汇总年度比较报表', 1, '全部权限', 8152);
