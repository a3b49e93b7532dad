-- The administrators' group holds full right on sales returns.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8104, '销售退货', 1, '全部权限', 8104);
-- and on sales orders and quotations.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8101, '销售订单', 1, '全部权限', 8101);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8105, '销售报价', 1, '全部权限', 8105);
