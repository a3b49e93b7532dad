-- The document types of the form conversion: "01" assembles (the "C"
-- lines are the products put into stock, the "D" lines the materials
-- taken out), "02" takes apart (the reverse).
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3505, '01', '组装');
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3505, '02', '拆卸');
