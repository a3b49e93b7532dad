-- The customer list in the folder "基础资料" of the public tree, after the
-- item master's nodes.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{682D5778-21CC-40E7-BF6B-DED84E00CF1E}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '客户', 'SDCU', 11, 'B', NULL, NULL, 1810, NULL, '[B]', 0);
-- The sales organisation, sales offices and salespersons after the
-- suppliers.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5E0B7C21-8A43-4D16-9F2E-6C1D3B8A7E01}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '销售事业部', 'SDOG', 13, 'B', NULL, NULL, 1801, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5E0B7C21-8A43-4D16-9F2E-6C1D3B8A7E02}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '销售部门', 'SDSO', 14, 'B', NULL, NULL, 1804, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5E0B7C21-8A43-4D16-9F2E-6C1D3B8A7E03}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '销售员', 'SDSP', 15, 'B', NULL, NULL, 1820, NULL, '[B]', 0);
