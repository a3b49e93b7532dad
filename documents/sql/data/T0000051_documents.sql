-- Document types of sales returns.
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (8104, '01', '销售退货');
-- Document types of sales orders and quotations.
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (8101, '01', '销售订单');
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (8105, '01', '销售报价');
