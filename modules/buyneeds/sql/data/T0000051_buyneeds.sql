-- Purchase requisition types: a plain requisition.
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3308, '01', '标准请购');
