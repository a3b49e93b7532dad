-- The purchase analysis reports of the buyanalysis plug-in, in its
-- registration order: the summary P021, the month report P022, the year
-- comparison P023.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('P021', '采购汇总', '采购汇总', NULL, 'buyanalysis.dll', 'TPurCollectRForm', NULL, 3350, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('P022', '采购按月汇总表', '采购按月汇总表', NULL, 'buyanalysis.dll', 'TPurMonthRForm', NULL, 3351, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('P023', '采购汇总年度比较报表', '采购汇总年度比较报表', NULL, 'buyanalysis.dll', 'TPurComparativeRForm', NULL, 3352, NULL, '[B]', NULL, 0, NULL, NULL);
-- Their nodes in the folder of the side, after the query lists.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{0AE8B7C3-6B8F-4C64-BBF6-D4B9DBA678B0}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '采购汇总', 'P021', 30, 'B', NULL, NULL, 3350, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{12647241-B3A4-468B-A902-D393F4E9A60D}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '采购按月汇总表', 'P022', 31, 'B', NULL, NULL, 3351, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{22BE0974-702B-4149-BB59-C1A7ACC0E55E}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '采购汇总年度比较报表', 'P023', 32, 'B', NULL, NULL, 3352, NULL, '[B]', 0);
