-- The administrators' group holds full right on the cash-flow statement,
-- query and opening values.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo) VALUES
(0, 2083, '现金流量表', 1, '全部权限', 2083),
(0, 2084, '现金流量查询', 1, '全部权限', 2084),
(0, 2085, '现金流量初始数据', 1, '全部权限', 2085);
