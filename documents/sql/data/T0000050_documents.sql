-- The sales return (tab "S" of the rights dialog): the first trade
-- document type; its line quantity rules are the defaults "Q", "U", "Q".
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (8104, NULL, '销售退货', '销售退货单', 'QX_SALDocReturn', 1, 8104, 0, 'S', 1, '1111', 'Q', 'U', 'Q');
