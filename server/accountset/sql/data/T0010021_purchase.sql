-- The administrators' group holds full right on purchase receipts,
-- invoices, returns and credit notes.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3302, '采购收货', 1, '全部权限', 3302);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3303, '采购账单', 1, '全部权限', 3303);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3304, '采购退货', 1, '全部权限', 3304);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3307, '贷项账单', 1, '全部权限', 3307);
-- The administrators' group holds full right on requests for quotation.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3305, '询价', 1, '全部权限', 3305);
