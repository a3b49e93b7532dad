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
