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
