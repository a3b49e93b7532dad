-- --- stockarchive: the receipt and issue summaries and the stock ledger
-- The stock receipt and issue summary W028 (3578), the summary by business
-- kind W029 (3574) and the stock ledger W030 (3555), forms of the inventory
-- records plug-in, in the stock folder after the inventory records' lists.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W028', '存货收发汇总表', '存货收发汇总表', NULL, 'stockarchive.dll', 'TInvCollectSumRForm', NULL, 3578, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{4A8C2E61-9B3D-4F17-A6E2-5D1C7B9F3E28}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '存货收发汇总表', 'W028', 57, 'B', NULL, NULL, 3578, NULL, '[B]', 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W029', '收发业务汇总表', '收发业务汇总表', NULL, 'stockarchive.dll', 'TInvCollectCaseRForm', NULL, 3574, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{7D3B9F14-2C6A-4E85-B1D7-8F4E2A6C0B93}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '收发业务汇总表', 'W029', 58, 'B', NULL, NULL, 3574, NULL, '[B]', 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W030', '库存台帐', '库存台帐', NULL, 'stockarchive.dll', 'TInvStockAccountBForm', NULL, 3555, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C2E5A817-6F4B-4D39-9A0C-3B7D1E8F5A46}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '库存台帐', 'W030', 59, 'B', NULL, NULL, 3555, NULL, '[B]', 0);
