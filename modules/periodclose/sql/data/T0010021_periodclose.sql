-- The administrators' group holds full right on the voucher data check and
-- the voucher posting.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2050, '凭证检查', 1, '全部权限', 2050);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2051, '凭证登帐', 1, '全部权限', 2051);
