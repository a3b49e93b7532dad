-- The administrators' rights on the sales query lists.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8198, '销售凭证清单', 1, '全部权限', 8198);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8199, '销售凭证行清单', 1, '全部权限', 8199);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8181, '销售订单明细表', 1, '全部权限', 8181);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8182, '销售发货明细表', 1, '全部权限', 8182);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8183, '销售账单明细表', 1, '全部权限', 8183);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8184, '销售退货明细表', 1, '全部权限', 8184);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8185, '销售报价明细表', 1, '全部权限', 8185);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8187, '销售贷项明细表', 1, '全部权限', 8187);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8189, '零售明细表', 1, '全部权限', 8189);
-- The administrators' rights on the sales detail and summary queries.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8161, '销售概要-报价', 1, '全部权限', 8161);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8162, '销售概要-订单', 1, '全部权限', 8162);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8163, '销售概要-账单', 1, '全部权限', 8163);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8164, '销售概要-发货', 1, '全部权限', 8164);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8167, '销售明细', 1, '全部权限', 8167);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8171, '销售明细-报价', 1, '全部权限', 8171);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8172, '销售明细-订单', 1, '全部权限', 8172);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8173, '销售明细-账单', 1, '全部权限', 8173);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8174, '销售明细-发货', 1, '全部权限', 8174);
-- The administrators' rights on the sales follow-up lists (i124).
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8136, '未开票销售清单', 1, '全部权限', 8136);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8137, '应收款清单', 1, '全部权限', 8137);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8138, '客户付款记录', 1, '全部权限', 8138);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8139, '客户对账单', 1, '全部权限', 8139);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 8197, '待发货销售清单', 1, '全部权限', 8197);
