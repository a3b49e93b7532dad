-- The open lists of the purchase records plug-in: the unsettled
-- prepayments P014 (3334) and the open requisition lines P015 (3333),
-- with their nodes in the payables and receivables folder.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('P014', '未结算预付款清单', '未结算预付款', NULL, 'buyarchive.dll', 'TPurAdvanceListBForm', NULL, 3334, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('P015', '待采购货品申请', '待采购货品申请', NULL, 'buyarchive.dll', 'TPurOpenRequestBForm', NULL, 3333, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5C7E2A91-3D4B-4F68-8E1A-B92F6D0C4A37}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '未结算预付款清单', 'P014', 24, 'B', NULL, NULL, 3334, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{9A3F6B18-7C2E-4D05-A4B9-1E8D5C3F7A62}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '待采购货品申请', 'P015', 25, 'B', NULL, NULL, 3333, NULL, '[B]', 0);
