-- The administrators' rights on the stock queries.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3571, '存货现存量查询', 1, '全部权限', 3571);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3576, '库存价值比重分析', 1, '全部权限', 3576);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3572, '仓库库存量查询', 1, '全部权限', 3572);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3573, '保质期查询表', 1, '全部权限', 3573);
-- The movement journal, the receipt and issue details and the price entry.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3590, '出入库流水账查询', 1, '全部权限', 3590);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3577, '存货收发明细表', 1, '全部权限', 3577);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3495, '补录单价', 1, '全部权限', 3495);

-- --- production statistics
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3591, '产量统计表', 1, '全部权限', 3591);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3592, '生产用料统计表', 1, '全部权限', 3592);

-- --- costing run and month-end close
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3501, '存货成本核算', 1, '全部权限', 3501);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3502, '库存月末结账', 1, '全部权限', 3502);

-- --- cost carry-forward (3496)
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3496, '期末成本结转', 1, '全部权限', 3496);
