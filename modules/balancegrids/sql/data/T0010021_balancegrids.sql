-- The administrators' group holds full right on the account balance table,
-- the trial balance and the account summary (the daily report's right comes
-- with its batches).
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2071, '科目余额表', 1, '全部权限', 2071);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2072, '余额试算平衡表', 1, '全部权限', 2072);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2075, '科目汇总表', 1, '全部权限', 2075);
