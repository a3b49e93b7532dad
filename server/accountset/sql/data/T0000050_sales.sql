-- Sales invoices and credit notes (tab "S" of the rights dialog): the
-- sales document types the posting books receivables and revenue for; their
-- line quantity rules are the defaults "Q", "U", "Q".
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (8103, NULL, '销售账单', '销售账单', 'QX_SALDocInvoice', 1, 8103, 0, 'S', 1, '1111', 'Q', 'U', 'Q');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (8107, NULL, '销售贷项', '销售贷项通知单', 'QX_SALDocLoanNote', 1, 8107, 0, 'S', 1, '1111', 'Q', 'U', 'Q');
-- Sales deliveries, consignment deliveries and retail sales (tab "S"): the
-- sales document types the posting books cost of sales, consignment stock
-- and retail receipts for.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (8102, NULL, '销售发货', '销售发货单', 'QX_SALDocDelivery', 1, 8102, 0, 'S', 1, '1111', 'Q', 'U', 'Q');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (8106, NULL, '代销发货', '代销发货', 'QX_SALDocBlanket', 1, 8106, 0, 'S', 1, '1111', 'Q', 'U', 'Q');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (8109, NULL, '零售单', '零售单', 'QX_SALDocRetail', 1, 8109, 0, 'S', 1, '1111', 'Q', 'U', 'Q');
-- Pre-billing documents (tab "S"): neither posted nor recorded in stock.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (8108, NULL, '预留账单', '预留账单', 'QX_SALDocPreBilling', 1, 8108, 0, 'S', 1, '1111', 'Q', 'U', 'Q');
-- The opening open deliveries (8112, stored in the delivery tables with
-- ObjType 8112) and the opening receivables (8113, T0811300), tab "S".
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (8112, NULL, '以往未清发货', '以往未清发货', 'QX_SALDocDelivery', 1, 8112, 0, 'S', 1, '1111', 'Q', 'U', 'Q');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8113, NULL, '以往未清应收', '以往未清应收', 'QX_InitDocReceivable', 1, 8113, 0, 'S', 1, '1111');
