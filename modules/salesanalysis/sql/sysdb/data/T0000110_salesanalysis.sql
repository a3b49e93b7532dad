-- The sales analysis reports of the salesanalysis plug-in, in its registration
-- order: the summary S021, the month report S022, the year comparison S023.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('S021', '销售汇总', '销售汇总', NULL, 'salesanalysis.dll', 'TSalCollectRForm', NULL, 8150, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('S022', '销售按月汇总表', '销售按月汇总表', NULL, 'salesanalysis.dll', 'TSalMonthRForm', NULL, 8151, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('S023', '销售汇总年度比较报表', '销售汇总年度比较报表', NULL, 'salesanalysis.dll', 'TSalComparativeRForm', NULL, 8152, NULL, '[B]', NULL, 0, NULL, NULL);
-- Their nodes in the folder of the side, after the query lists.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{9527218E-EFA1-4767-AE77-5C0A0CF4814D}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '销售汇总', 'S021', 30, 'B', NULL, NULL, 8150, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{0FBAB5DB-0FF1-440F-8556-F6DDA9F30308}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '销售按月汇总表', 'S022', 31, 'B', NULL, NULL, 8151, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{DDD7800F-9FB8-4462-A35C-E477F8BD5A9B}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '销售汇总年度比较报表', 'S023', 32, 'B', NULL, NULL, 8152, NULL, '[B]', 0);
