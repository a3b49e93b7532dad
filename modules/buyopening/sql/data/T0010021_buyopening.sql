-- The administrators' group holds full right on the opening open receipts
-- and the opening payables.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3312, '以往未清收货', 1, '全部权限', 3312);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3313, '以往未清应付', 1, '全部权限', 3313);
