-- Document types of sales returns.
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (8104, '01', '销售退货');
