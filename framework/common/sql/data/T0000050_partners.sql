-- Object types of the sales master data (tab "S" of the rights dialog):
-- customers (the customer list, its dialog, contacts, addresses, fee
-- prices and attachments), sales offices and salespersons
-- (the neighbour lists the customer list opens).
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1810, NULL, '客户', '客户资料', 'QX_DMCustomer', 0, 1810, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1804, NULL, '销售办事处', '销售办事处', 'QX_DefSalSO', 0, 1804, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1820, NULL, '销售员', '销售业务员', 'QX_DefSalSP', 0, 1820, 0, 'S', 1, '1111');
-- Object types of the purchase master data (tab "P"): suppliers (the
-- supplier list, its dialog, contacts, addresses and attachments),
-- purchase organisations and buyers (the neighbour lists the supplier
-- list opens).
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1310, NULL, '供应商', '供应商资料', 'QX_DMSupplier', 0, 1310, 0, 'P', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1311, NULL, '采购部门', '采购组织', 'QX_DMPO', 0, 1311, 0, 'P', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1312, NULL, '采购员', '采购业务员', 'QX_DMBuyer', 0, 1312, 0, 'P', 1, '1111');
-- The sales organisations (tab "S") and the stock keepers (tab "B").
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1801, 'SDOG', '销售事业部', '销售事业部', 'QX_DefSalOG', 0, 1801, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1031, 'BDCS', '库管员', '库管员', 'QX_DMCustos', 0, 1031, 0, 'B', 1, '1111');
