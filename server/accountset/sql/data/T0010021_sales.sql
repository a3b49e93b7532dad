-- The administrators' group holds full right on sales invoices and credit
-- notes.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8103, '销售账单', 1, '全部权限', 8103);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8107, '销售贷项', 1, '全部权限', 8107);
-- and on deliveries, consignment deliveries and retail sales.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8102, '销售发货', 1, '全部权限', 8102);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8106, '代销发货', 1, '全部权限', 8106);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8109, '零售单', 1, '全部权限', 8109);
-- and on pre-billing documents.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8108, '预留账单', 1, '全部权限', 8108);
-- and on the opening open deliveries and opening receivables.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8112, '以往未清发货', 1, '全部权限', 8112);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8113, '以往未清应收', 1, '全部权限', 8113);
