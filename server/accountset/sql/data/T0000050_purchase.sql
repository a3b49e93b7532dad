-- The purchase receipt and invoice (tab "P" of the rights dialog): bills
-- over QX_PURDocReceipt / QX_PURDocInvoice, posted when approved, with the
-- default line quantity rules.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3302, 'PUDC', '采购收货', '采购收货', 'QX_PURDocReceipt', 1, 3302, 0, 'P', 1, '1111', 'Q', 'U', 'Q', 1, 1);
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3303, 'PUIC', '采购账单', '采购账单', 'QX_PURDocInvoice', 1, 3303, 0, 'P', 1, '1111', 'Q', 'U', 'Q', 1, 1);
-- The purchase return and credit note: bills over QX_PURDocReturn /
-- QX_PURDocLoanNote, posted when approved, with the default line quantity
-- rules.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3304, 'PUTC', '采购退货', '采购退货', 'QX_PURDocReturn', 1, 3304, 0, 'P', 1, '1111', 'Q', 'U', 'Q', 1, 1);
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3307, 'PULC', '贷项账单', '贷项账单', 'QX_PURDocLoanNote', 1, 3307, 0, 'P', 1, '1111', 'Q', 'U', 'Q', 1, 1);
-- The request for quotation: a bill over QX_PURDocRfq, not posted.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3305, 'PUQC', '询价', '询价 / 供应商报价', 'QX_PURDocRfq', 1, 3305, 0, 'P', 1, '1111', 'Q', 'U', 'Q', 0, 1);
