-- Plan types of master production schedules: typed in, and taken from
-- sales orders (an import of make-to-order lines sets "02").
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (7101, '01', '标准计划');
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (7101, '02', '订单计划');
