-- The purchase order (tab "P" of the rights dialog); its line quantity
-- rules are the defaults "Q", "U", "Q".
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (3301, NULL, '采购订单', '采购订单', 'QX_PURDocOrder', 1, 3301, 0, 'P', 1, '1111', 'Q', 'U', 'Q');
