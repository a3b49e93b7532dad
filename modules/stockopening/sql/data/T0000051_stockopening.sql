-- The opening stock's document type.
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3509, '01', '期初入库');
