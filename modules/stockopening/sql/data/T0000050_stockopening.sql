-- The opening stock (3509, T0350900), tab "W" of the rights dialog: a stock
-- bill over QX_InitDocInto, posted when approved.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3509, NULL, '存货期初入库', '存货期初入库', 'QX_InitDocInto', 1, 3509, 0, 'W', 1, '1111', 'Q', 'U', 'Q', 1, 1);
