-- The stock queries of the inventory extensions plug-in, coded "W0nn" in
-- the plug-in's registration order: the current stock query W001.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W001', '存货现存量查询', '存货现存量查询', NULL, 'stockplus.dll', 'TInvStorageBForm', NULL, 3571, NULL, '[B]', NULL, 0, NULL, NULL);
-- Their nodes in the stock folder of the public tree, after the documents.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C41E7A92-3B5D-4F68-8E17-9A2D6B0F3C51}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '存货现存量查询', 'W001', 30, 'B', NULL, NULL, 3571, NULL, '[B]', 0);
-- The stock value share analysis W004 (3576), a definition-driven list:
-- the node opens it with "DataProvider" = module number and provider.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W004', '库存价值比重分析', '库存价值比重分析', NULL, 'stockplus.dll', 'TAbcBForm', 'R', 3576, NULL, '[B]', NULL, 0, 'W004;QX_InvAbcList', NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6E2B9D14-7A3C-4B85-9F06-D1C83E5A2B74}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '库存价值比重分析', 'W004', 33, 'R', NULL, 'W004;QX_InvAbcList', 3576, NULL, '[B]', 0);
-- The stock by warehouse W002 (3572), a definition-driven list.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W002', '仓库库存量查询', '仓库库存量查询', NULL, 'stockplus.dll', 'TInvStorehouseBForm', 'R', 3572, NULL, '[B]', NULL, 0, 'W002;QX_InvStorehouseList', NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{A93C5E27-1D4B-4F6A-8C02-7B5E9D1F4A63}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '仓库库存量查询', 'W002', 31, 'R', NULL, 'W002;QX_InvStorehouseList', 3572, NULL, '[B]', 0);
-- The shelf-life expiry query W003 (3573), a definition-driven list.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W003', '保质期查询表', '保质期查询表', NULL, 'stockplus.dll', 'TLapseDaysBForm', 'R', 3573, NULL, '[B]', NULL, 0, 'W003;QX_InvLapseDaysList', NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{D7184B3E-5C29-4E06-A1F8-3B6C2E9D5F17}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '保质期查询表', 'W003', 32, 'R', NULL, 'W003;QX_InvLapseDaysList', 3573, NULL, '[B]', 0);
-- The stock movement journal W005 (3590), the receipt and issue details
-- W006 (3577) and the price entry W007 (3495), list forms of the plug-in.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W005', '出入库流水账查询', '出入库流水账查询', NULL, 'stockplus.dll', 'TInvDetailsBForm', NULL, 3590, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3B7E5A19-6C2D-4F83-9A41-E58D2C7B0F36}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '出入库流水账查询', 'W005', 34, 'B', NULL, NULL, 3590, NULL, '[B]', 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W006', '存货收发明细表', '存货收发明细表', NULL, 'stockplus.dll', 'TInvCollectDetailsBForm', NULL, 3577, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{8D2F4C61-1A9E-4B37-B5C8-2E7A9F3D6014}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '存货收发明细表', 'W006', 35, 'B', NULL, NULL, 3577, NULL, '[B]', 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W007', '补录单价', '补录单价', NULL, 'stockplus.dll', 'TInvEnterPriceMForm', NULL, 3495, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{F61A3E9B-4D72-4C05-8B1E-7C3D5A2F9E48}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '补录单价', 'W007', 36, 'B', NULL, NULL, 3495, NULL, '[B]', 0);

-- --- production statistics
-- The production output report W008 (3591) and the production material
-- usage report W009 (3592), in the stock folder after the stock lists.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W008', '产量统计表', '产量统计表', NULL, 'stockplus.dll', 'TInvCLTJBForm', NULL, 3591, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{8B3F2C61-4D7A-4E95-B1C8-2F6A9D3E7B40}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '产量统计表', 'W008', 38, 'B', NULL, NULL, 3591, NULL, '[B]', 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W009', '生产用料统计表', '生产用料统计表', NULL, 'stockplus.dll', 'TInvYLTJBForm', NULL, 3592, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{E4A71D93-2B6C-4F08-9D35-7C1E5B8A2F69}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '生产用料统计表', 'W009', 39, 'B', NULL, NULL, 3592, NULL, '[B]', 0);

-- --- costing run and month-end close
-- The costing run W010 (3501) and the month-end stock close W011 (3502),
-- run forms of the plug-in, in the stock folder after the statistics; the
-- control centre's "成本核算" and "月末结账" links open them.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W010', '存货成本核算', '存货成本核算', NULL, 'stockplus.dll', 'TInvCostKeeperMForm', NULL, 3501, NULL, '[B]', NULL, 0, NULL, 'lkIVT04');
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{2C7B9E41-8D3A-4F65-A9B2-6E1D4C8F3A57}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '存货成本核算', 'W010', 40, 'B', NULL, NULL, 3501, NULL, '[B]', 0);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W011', '库存月末结账', '库存月末结账', NULL, 'stockplus.dll', 'TInvPostMForm', NULL, 3502, NULL, '[B]', NULL, 0, NULL, 'lkIVT19');
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{9A4E6C12-5B8F-4D37-B1E9-3F7A2D6C8B05}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '库存月末结账', 'W011', 41, 'B', NULL, NULL, 3502, NULL, '[B]', 0);

-- --- cost carry-forward
-- The cost carry-forward W012 (3496), the run form that makes the due
-- period's draft vouchers from the costed stock movements, in the stock
-- folder after the month-end close.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('W012', '期末成本结转', '期末成本结转', NULL, 'stockplus.dll', 'TInvAutoPostMForm', NULL, 3496, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6D2B8F47-3A91-4C5E-8E07-B4F1A6C93D28}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '期末成本结转', 'W012', 42, 'B', NULL, NULL, 3496, NULL, '[B]', 0);
