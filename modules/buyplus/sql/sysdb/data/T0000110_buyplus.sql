-- The purchase query lists of the purchase extensions plug-in, coded
-- "P0nn" in the plug-in's registration order (P012 and P039 stay free for
-- the payables ageing detail and the supplier statement): the document
-- list P001, the summary query P002 and the detail query P003.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('P001', '采购凭证清单', '采购凭证清单', NULL, 'buyplus.dll', 'TPurEnterBForm', NULL, 3398, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('P002', '采购概要', '采购概要', NULL, 'buyplus.dll', 'TPurGeneralBForm', NULL, 3362, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('P003', '采购明细', '采购明细', NULL, 'buyplus.dll', 'TPurDetailBForm', NULL, 3367, NULL, '[B]', NULL, 0, NULL, NULL);
-- Their nodes in the purchase folder of the public tree, after the documents.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6D2A9F13-4B7E-4C58-A1E3-8F0C5B2D7E49}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '采购凭证清单', 'P001', 20, 'B', NULL, NULL, 3398, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{2E8C4B71-9A3D-4F16-B5E0-7C1D3A9F6B28}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '采购概要', 'P002', 21, 'B', NULL, NULL, 3362, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{A41F7D2C-5E9B-4A83-9C6D-0B2E8F3A1D57}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '采购明细', 'P003', 22, 'B', NULL, NULL, 3367, NULL, '[B]', 0);
