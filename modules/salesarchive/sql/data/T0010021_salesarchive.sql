-- The administrators' rights on the receivables records.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8131, '应收账龄概要表', 1, '全部权限', 8131);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8132, '应收账龄明细表', 1, '全部权限', 8132);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8140, '客户交易余额表', 1, '全部权限', 8140);
