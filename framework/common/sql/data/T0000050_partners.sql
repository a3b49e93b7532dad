-- Object types of the sales master data (tab "S" of the rights dialog):
-- customers (the customer list, its dialog, contacts, addresses, fee
-- prices and attachments), sales offices and salespersons
-- (the neighbour lists the customer list opens).
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1810, NULL, '客户', '客户资料', 'QX_DMCustomer', 0, 1810, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1804, NULL, '销售办事处', '销售办事处', NULL, 0, 1804, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1820, NULL, '销售员', '销售业务员', NULL, 0, 1820, 0, 'S', 1, '1111');
