-- The sales query lists' object types (tab "S"): each only keys a user
-- group's right to its list. The document list (8198, QX_SALEnter), the
-- line list form (8199) and its seven pages, one type per line provider.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8198, 'S001', '销售凭证清单', '销售凭证清单', 'QX_SALEnter', 0, 8198, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8199, 'S009', '销售凭证行清单', '销售凭证行清单', NULL, 0, 8199, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8181, NULL, '销售订单明细表', '销售订单明细表', 'QX_SALDocOrderList', 0, 8181, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8182, NULL, '销售发货明细表', '销售发货明细表', 'QX_SALDocDeliveryList', 0, 8182, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8183, NULL, '销售账单明细表', '销售账单明细表', 'QX_SALDocInvoiceList', 0, 8183, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8184, NULL, '销售退货明细表', '销售退货明细表', 'QX_SALDocReturnList', 0, 8184, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8185, NULL, '销售报价明细表', '销售报价明细表', 'QX_SALDocQuotationList', 0, 8185, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8187, NULL, '销售贷项明细表', '销售贷项明细表', 'QX_SALDocLoanNoteList', 0, 8187, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8189, NULL, '零售明细表', '零售明细表', 'QX_SALDocRetailList', 0, 8189, 0, 'S', 1, '1111');
-- The sales detail and summary queries (i119): the detail form's type 8167
-- and one type per source of either query; each keys a user group's right
-- to that source's rows.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8161, NULL, '销售概要-报价', '销售概要-报价', 'QX_SAlGeneralForQuotation', 0, 8161, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8162, 'S003', '销售概要-订单', '销售概要-订单', 'QX_SAlGeneralForOrder', 0, 8162, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8163, NULL, '销售概要-账单', '销售概要-账单', 'QX_SAlGeneralForEarning', 0, 8163, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8164, NULL, '销售概要-发货', '销售概要-发货', 'QX_SAlGeneralForDelivery', 0, 8164, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8167, 'S002', '销售明细', '销售明细', NULL, 0, 8167, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8171, NULL, '销售明细-报价', '销售明细-报价', 'QX_SAlDetailForQuotation', 0, 8171, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8172, NULL, '销售明细-订单', '销售明细-订单', 'QX_SAlDetailForOrder', 0, 8172, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8173, NULL, '销售明细-账单', '销售明细-账单', 'QX_SAlDetailForEarning', 0, 8173, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8174, NULL, '销售明细-发货', '销售明细-发货', 'QX_SAlDetailForDelivery', 0, 8174, 0, 'S', 1, '1111');
-- The sales follow-up lists' object types (i124): each keys a user group's
-- right to its list; 8136 reads the delivery lines of QX_SAlDetailForDelivery.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8136, 'S005', '未开票销售清单', '未开票销售清单', NULL, 0, 8136, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8137, 'S006', '应收款清单', '应收款清单', 'QX_SalWaitGatheringSource', 0, 8137, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8138, 'S007', '客户付款记录', '客户付款记录', 'QX_SAlGeneralForGathering', 0, 8138, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8139, 'S039', '客户对账单', '客户对账单', 'QX_SAlGatheringCheck', 0, 8139, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8197, 'S004', '待发货销售清单', '待发货销售清单', 'QX_SalWaitDlvSource', 0, 8197, 0, 'S', 1, '1111');
