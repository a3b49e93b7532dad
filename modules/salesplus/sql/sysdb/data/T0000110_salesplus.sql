-- The sales query lists of the sales extensions plug-in, coded "S0nn" in
-- the plug-in's registration order: the document list S001 and the line
-- lists S009.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('S001', '销售凭证清单', '销售凭证清单', NULL, 'salesplus.dll', 'TSalEnterBForm', NULL, 8198, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('S009', '销售凭证行清单', '销售凭证行清单', NULL, 'salesplus.dll', 'TSalListBForm', NULL, 8199, NULL, '[B]', NULL, 0, NULL, NULL);
-- Their nodes in the sales folder of the public tree, after the documents.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5F0C2A4E-8D13-4B6F-A7E2-3C9B1D6E0F41}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '销售凭证清单', 'S001', 20, 'B', NULL, NULL, 8198, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{7A3E9B15-2C68-4D0F-B4A1-6E8D2F5C7B93}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '销售凭证行清单', 'S009', 21, 'B', NULL, NULL, 8199, NULL, '[B]', 0);
-- The sales detail query S002 (8167) and the sales summary query S003
-- (8162), with their nodes in the sales folder after the line lists.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('S002', '销售明细', '销售明细', NULL, 'salesplus.dll', 'TSalDetailBForm', NULL, 8167, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('S003', '销售概要', '销售概要', NULL, 'salesplus.dll', 'TSalGeneralBForm', NULL, 8162, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3B7D1E92-6A4C-4F08-9E25-C1D84A7F0B36}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '销售明细', 'S002', 22, 'B', NULL, NULL, 8167, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{9C2F4A61-D83B-4E57-A0F6-5B1E7C3D9A84}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '销售概要', 'S003', 23, 'B', NULL, NULL, 8162, NULL, '[B]', 0);
-- The sales follow-up lists (i124): orders waiting for delivery S004 (8197),
-- deliveries not invoiced S005 (8136), the receivables list S006 (8137),
-- the customer receipt records S007 (8138) and the customer statement S039
-- (8139, the code the balance tables open it by), with their nodes in the
-- sales folder after the queries.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('S004', '待发货销售清单', '待发货销售清单', NULL, 'salesplus.dll', 'TSalWaitdlvBForm', NULL, 8197, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('S005', '未开票销售清单', '未开票销售清单', NULL, 'salesplus.dll', 'TSalWaitInvoiceBForm', NULL, 8136, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('S006', '应收款清单', '应收款清单', NULL, 'salesplus.dll', 'TSalWaitGatheringBForm', NULL, 8137, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('S007', '客户付款记录', '客户付款记录', NULL, 'salesplus.dll', 'TSalGatheringBForm', NULL, 8138, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('S039', '客户对账单', '客户对账单', NULL, 'salesplus.dll', 'TSalGatheringCheckBForm', NULL, 8139, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{1D6B3F28-7C4A-4E91-B2D5-8A0E6C3F9B14}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '待发货销售清单', 'S004', 24, 'B', NULL, NULL, 8197, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{4A9E2C71-3B6D-4F08-9C1E-5D7B0A2F8E36}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '未开票销售清单', 'S005', 25, 'B', NULL, NULL, 8136, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{7C3D5A19-8E2B-4B64-A0F7-2E9C1D6B4A58}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '应收款清单', 'S006', 26, 'B', NULL, NULL, 8137, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{9B1F4E63-2A7C-4D85-8E3A-6C0D9F5B2E71}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '客户付款记录', 'S007', 27, 'B', NULL, NULL, 8138, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{2E7A6C94-5D1B-4F3E-B8C2-0A4F7E9D1C63}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '客户对账单', 'S039', 28, 'B', NULL, NULL, 8139, NULL, '[B]', 0);
