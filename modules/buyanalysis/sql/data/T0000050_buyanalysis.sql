-- The purchase analysis reports' object types (tab "P"): the summary, the
-- month report and the year comparison; each keys a user group's right to
-- its report and names the list provider of its session table.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3350, 'P021', '采购汇总', '采购汇总', 'QX_PurCollect', 0, 3350, 0, 'P', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3351, 'P022', '采购按月汇总表', '采购按月汇总表', 'QX_PurCollectMonth', 0, 3351, 0, 'P', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3352, 'P023', '采购汇总年度比较报表', '采购汇总年度比较报表', 'QX_PurCollectComparative', 0, 3352, 0, 'P', 1, '1111');
