-- The purchase query lists' object types (tab "P"): each only keys a user
-- group's right to its list. The document list (3398, QX_PUREnter), the
-- summary query (3362 at creation) and the detail query (3367 at creation),
-- one type per source of either query.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3398, 'P001', '采购凭证清单', '采购凭证清单', 'QX_PUREnter', 0, 3398, 0, 'P', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3362, 'P002', '采购概要-订单', '采购概要-订单', 'QX_PurGeneralForOrder', 0, 3362, 0, 'P', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3363, NULL, '采购概要-账单', '采购概要-账单', 'QX_PurGeneralForPayout', 0, 3363, 0, 'P', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3364, NULL, '采购概要-收货', '采购概要-收货', 'QX_PurGeneralForReceipt', 0, 3364, 0, 'P', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3367, 'P003', '采购明细-订单', '采购明细-订单', 'QX_PurDetailForOrder', 0, 3367, 0, 'P', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3368, NULL, '采购明细-账单', '采购明细-账单', 'QX_PurDetailForPayout', 0, 3368, 0, 'P', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3369, NULL, '采购明细-收货', '采购明细-收货', 'QX_PurDetailForReceipt', 0, 3369, 0, 'P', 1, '1111');
-- The purchase follow-up lists' object types (i126): each keys a user
-- group's right to its list; 3336 reads the receipt lines of
-- QX_PurDetailForReceipt.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3336, 'P005', '未开票收货清单', '未开票收货清单', NULL, 0, 3336, 0, 'P', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3337, 'P006', '应付款清单', '应付款清单', 'QX_PurWaitPaymentSource', 0, 3337, 0, 'P', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3338, 'P007', '采购付款记录', '采购付款记录', 'QX_PurGeneralForPayment', 0, 3338, 0, 'P', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3339, 'P039', '供应商对账单', '供应商对账单', 'QX_PurPaymentCheck', 0, 3339, 0, 'P', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3397, 'P004', '待收货采购清单', '待收货采购清单', 'QX_PurWaitDlvSource', 0, 3397, 0, 'P', 1, '1111');
