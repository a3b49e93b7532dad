-- The sales price lists (8020), the base price list (8021) and the sales
-- discounts (8030), on the sales tab "S"; their editors save at level 1 or 2.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8020, 'SDPL', '销售价目表', '销售价目表及其数量折扣', 'QX_DefPriceList', 0, 8020, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8021, 'SDPB', '基础价目表', '存货的销售基础价格', 'QX_DefPriceList', 0, 8021, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8030, 'SDPD', '销售折扣', '销售折扣表及其数量折扣', 'QX_DefPriceDisc', 0, 8030, 0, 'S', 1, '1111');
