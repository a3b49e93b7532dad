-- The sales return (tab "S" of the rights dialog): the first trade
-- document type; its line quantity rules are the defaults "Q", "U", "Q".
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (8104, NULL, '销售退货', '销售退货单', 'QX_SALDocReturn', 1, 8104, 0, 'S', 1, '1111', 'Q', 'U', 'Q');
-- Sales orders and quotations (tab "S"), line quantity rules "Q", "U", "Q".
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (8101, NULL, '销售订单', '销售订单', 'QX_SALDocOrder', 1, 8101, 0, 'S', 1, '1111', 'Q', 'U', 'Q');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (8105, NULL, '销售报价', '报价 / 客户询价', 'QX_SALDocQuotation', 1, 8105, 0, 'S', 1, '1111', 'Q', 'U', 'Q');
