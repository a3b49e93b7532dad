-- The administrators' group holds full right on master production schedules.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 7101, '主生产计划', 1, '全部权限', 7101);
