-- Document types of purchase receipts and invoices.
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3302, '01', '标准收货');
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3303, '01', '标准账单');
