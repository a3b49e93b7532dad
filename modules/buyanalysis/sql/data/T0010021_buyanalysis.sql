-- The administrators' rights on the purchase analysis reports.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3350, '采购汇总', 1, '全部权限', 3350);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3351, '采购按月汇总表', 1, '全部权限', 3351);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3352, '采购汇总年度比较报表', 1, '全部权限', 3352);
