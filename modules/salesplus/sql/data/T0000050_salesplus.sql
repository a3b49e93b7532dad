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
