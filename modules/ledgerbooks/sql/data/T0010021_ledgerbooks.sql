-- The administrators' group holds full right on the detailed ledger (the
-- general ledger's right comes with its batches: T0010021_ledgerbooks_gl.sql).
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 2062, '明细分类账', 1, '全部权限', 2062);
