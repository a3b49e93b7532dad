-- Document types of pre-billing documents.
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (8108, '01', '预留账单');
