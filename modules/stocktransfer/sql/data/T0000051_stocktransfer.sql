-- The document types of the stock transfer: "01" moves stock between the
-- warehouses of one plant (the lines' destination plant is the source
-- plant), "03" also into the warehouses of another plant.
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3503, '01', '仓库调拨');
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3503, '03', '场所调拨');
