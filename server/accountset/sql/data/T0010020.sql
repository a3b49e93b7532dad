-- The administrators' group; the built-in administrator belongs to it. Each
-- module that defines object types gives this group full right on them
-- (its own rows of T0010021).
INSERT INTO T0010020 (UserGroup, UGDesc, Remark, CtrQty, CtrCredit, CtrDocTotal)
VALUES (0, '系统管理员', '全部功能对象的全部权限', 0, 0, 0);
