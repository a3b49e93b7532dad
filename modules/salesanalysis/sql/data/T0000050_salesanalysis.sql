-- The sales analysis reports' object types (tab "S"): the summary, the
-- month report and the year comparison; each keys a user group's right to
-- its report and names the list provider of its session table.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8150, 'S021', '销售汇总', '销售汇总', 'QX_SALCollect', 0, 8150, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8151, 'S022', '销售按月汇总表', '销售按月汇总表', 'QX_SALCollectMonth', 0, 8151, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8152, 'S023', '销售汇总年度比较报表', '销售汇总年度比较报表', 'QX_SALCollectComparative', 0, 8152, 0, 'S', 1, '1111');
