-- The document types of the opening open receipt and the opening payable.
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3312, '01', '以往未清收货');
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3313, '01', '以往未清应付');
