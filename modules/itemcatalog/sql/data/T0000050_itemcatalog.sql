-- The item master's objects on the master-data tab of the rights dialog:
-- items, sites, warehouses and the two stock queries.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1015, 'DMFT', '场所', '场所维护', 'QX_DMPlant', 0, 1015, 0, 'B', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1030, 'BDWH', '仓库', '仓库及仓库组维护', 'QX_DMWH', 0, 1030, 0, 'B', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1110, 'BDMT', '存货档案', '存货档案维护', 'QX_DMMateriel', 0, 1110, 0, 'B', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1120, 'BDFS', '场所库存查询', '场所库存查询', 'QX_BMListMaterielFind', 0, 1120, 0, 'B', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1130, 'BDFC', '预测库存查询', '预测库存查询', 'QX_BMListForestock', 0, 1130, 0, 'B', 1, '1111');
