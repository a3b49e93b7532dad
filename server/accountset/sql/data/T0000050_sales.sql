-- Sales invoices and credit notes (tab "S" of the rights dialog): the
-- sales document types the posting books receivables and revenue for; their
-- line quantity rules are the defaults "Q", "U", "Q".
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (8103, NULL, '销售账单', '销售账单', 'QX_SALDocInvoice', 1, 8103, 0, 'S', 1, '1111', 'Q', 'U', 'Q');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (8107, NULL, '销售贷项', '销售贷项通知单', 'QX_SALDocLoanNote', 1, 8107, 0, 'S', 1, '1111', 'Q', 'U', 'Q');
