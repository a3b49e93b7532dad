-- The administrators' group holds full right on the voucher and its templates.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2101, '会计凭证', 1, '全部权限', 2101);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2102, '凭证模板', 1, '全部权限', 2102);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2052, '期末调汇', 1, '全部权限', 2052);
-- GL journal
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2171, '会计分录序时簿', 1, '全部权限', 2171);
