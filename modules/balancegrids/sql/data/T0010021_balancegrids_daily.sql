-- The administrators' group holds full right on the account daily report.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2073, '科目日报表', 1, '全部权限', 2073);
