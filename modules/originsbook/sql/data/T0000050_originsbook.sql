-- The item sources of suppliers (purchase tab "B", 3611) and of customers
-- (sales tab "S", 3612); their editors save at level 1 or 2.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3611, 'BDIS', '供应商存货', '供应商的料号与存货描述', 'QX_DMPurSource', 0, 3611, 0, 'B', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3612, 'SDIS', '客户存货', '客户的料号与存货描述', 'QX_DMSalSource', 0, 3612, 0, 'S', 1, '1111');
