-- Purchase order types: a plain order, a consignment order ("02") and a
-- direct shipment ("03", the supplier delivers to the customer of a sales
-- document).
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3301, '01', '标准采购');
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3301, '02', '受托采购');
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3301, '03', '直运采购');
