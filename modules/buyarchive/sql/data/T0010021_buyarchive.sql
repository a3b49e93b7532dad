-- The administrators' rights on the payables records.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3331, '应付账龄概要表', 1, '全部权限', 3331);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3332, '应付账龄明细表', 1, '全部权限', 3332);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3340, '供应商交易余额表', 1, '全部权限', 3340);
