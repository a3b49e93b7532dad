-- Document types of sales returns.
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (8104, '01', '销售退货');
-- Document types of sales orders and quotations.
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (8101, '01', '销售订单');
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (8105, '01', '销售报价');
-- Document types of sales deliveries, invoices, consignment deliveries, and
-- of the opening deliveries and receivables.
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (8102, '01', '销售发货');
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (8103, '01', '销售账单');
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (8106, '01', '代销发货');
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (8112, '01', '以往未清发货');
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (8113, '01', '以往未清应收');
