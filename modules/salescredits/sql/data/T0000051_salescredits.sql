-- Document types of sales credit notes.
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (8107, '01', '销售贷项');
