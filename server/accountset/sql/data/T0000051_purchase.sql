-- Document types of purchase receipts and invoices.
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3302, '01', '标准收货');
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3303, '01', '标准账单');
-- Document types of purchase returns and credit notes.
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3304, '01', '标准退货');
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3307, '01', '标准贷项');
-- Document types of requests for quotation.
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3305, '01', '标准询价');
