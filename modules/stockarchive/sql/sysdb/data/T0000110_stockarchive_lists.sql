-- --- the inventory record lists
-- The seven record lists of the inventory records plug-in, coded W021 to
-- W027 in the plug-in's registration order (the summaries and the ledger
-- follow as W028 to W030), and their nodes in the stock folder of the
-- public tree after the stock queries.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W021', '存货超储短缺表查询', '存货超储短缺表查询', NULL, 'stockarchive.dll', 'TInvSafetyStockBForm', NULL, 3551, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{9102D1CE-8FE8-4777-B0C1-6DDB74100314}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '存货超储短缺表查询', 'W021', 50, 'B', NULL, NULL, 3551, NULL, '[B]', 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W022', '场所超储/短缺警示表', '场所超储/短缺警示表', NULL, 'stockarchive.dll', 'TInvFTCautionStockBForm', NULL, 3552, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C3A28E40-59E0-499E-AFCD-F2F4037E9786}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '场所超储/短缺警示表', 'W022', 51, 'B', NULL, NULL, 3552, NULL, '[B]', 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W023', '仓库超储/短缺货品表', '仓库超储/短缺货品表', NULL, 'stockarchive.dll', 'TInvWHCautionStockBForm', NULL, 3553, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{1630B847-B349-45FC-8DF0-C7420BEE4F7D}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '仓库超储/短缺货品表', 'W023', 52, 'B', NULL, NULL, 3553, NULL, '[B]', 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W024', '货品盘点盈亏表', '货品盘点盈亏表', NULL, 'stockarchive.dll', 'TInvStockCheckBForm', NULL, 3561, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{BC8AA11D-2E90-49EE-A0EF-D9C685DBE220}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '货品盘点盈亏表', 'W024', 53, 'B', NULL, NULL, 3561, NULL, '[B]', 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W025', '场所货品转储表', '场所货品转储表', NULL, 'stockarchive.dll', 'TInvFTMoveBForm', NULL, 3562, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{994ECBF4-84ED-4B75-AC84-57FE4E4461F7}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '场所货品转储表', 'W025', 54, 'B', NULL, NULL, 3562, NULL, '[B]', 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W026', '仓库货品转储表', '仓库货品转储表', NULL, 'stockarchive.dll', 'TInvWHMoveBForm', NULL, 3563, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6205E900-D451-406C-AB96-7AA3B6FCE9B5}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '仓库货品转储表', 'W026', 55, 'B', NULL, NULL, 3563, NULL, '[B]', 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W027', '库存呆滞料查询', '库存呆滞料查询', NULL, 'stockarchive.dll', 'TInvDullDaysBForm', NULL, 3575, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{166FE0AF-D721-4BC9-B0BD-C81A75ACC348}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '库存呆滞料查询', 'W027', 56, 'B', NULL, NULL, 3575, NULL, '[B]', 0);
