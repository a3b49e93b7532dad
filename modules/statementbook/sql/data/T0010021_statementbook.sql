-- The administrators' group holds full right on the statement templates
-- and the four statements.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo) VALUES
(0, 2090, '财务报表模板', 1, '全部权限', 2090),
(0, 2091, '资产负债表', 1, '全部权限', 2091),
(0, 2092, '利润表', 1, '全部权限', 2092),
(0, 2093, '利润分配表', 1, '全部权限', 2093),
(0, 2095, '财务其它报表', 1, '全部权限', 2095);
