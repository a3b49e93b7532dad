-- The opening open receipts (3312, stored in the receipt tables with
-- ObjType 3312) and the opening payables (3313, T0331300), tab "P" of the
-- rights dialog.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (3312, NULL, '以往未清收货', '以往未清收货', 'QX_PURDocReceipt', 1, 3312, 0, 'P', 1, '1111', 'Q', 'U', 'Q');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3313, NULL, '以往未清应付', '以往未清应付', 'QX_InitDocPayable', 1, 3313, 0, 'P', 1, '1111');
