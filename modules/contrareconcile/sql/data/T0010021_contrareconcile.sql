-- The administrators' group holds full right on the current-account
-- write-off, the statement and the ageing analysis.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2041, '往来核销', 1, '全部权限', 2041);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2042, '往来对账单', 1, '全部权限', 2042);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2043, '账龄分析表', 1, '全部权限', 2043);
