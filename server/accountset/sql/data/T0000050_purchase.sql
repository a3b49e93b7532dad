-- Purchase receipts, invoices, returns and credit notes (tab "P" of the
-- rights dialog): the purchase document types the posting books stock,
-- payables and input tax for; their line quantity rules are the defaults
-- "Q", "U", "Q".
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (3302, NULL, '采购收货', '采购收货单', 'QX_PURDocReceipt', 1, 3302, 0, 'P', 1, '1111', 'Q', 'U', 'Q');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (3303, NULL, '采购账单', '采购账单', 'QX_PURDocInvoice', 1, 3303, 0, 'P', 1, '1111', 'Q', 'U', 'Q');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (3304, NULL, '采购退货', '采购退货单', 'QX_PURDocReturn', 1, 3304, 0, 'P', 1, '1111', 'Q', 'U', 'Q');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (3307, NULL, '贷项账单', '采购贷项账单', 'QX_PURDocLoanNote', 1, 3307, 0, 'P', 1, '1111', 'Q', 'U', 'Q');
