-- The supplier list in the folder "基础资料" of the public tree, after the
-- customer list.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3B6E1F42-9D27-4C8A-B15E-7A0C2D94E310}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '供应商', 'BDSU', 12, 'B', NULL, NULL, 1310, NULL, '[B]', 0);
-- The purchase organisations and buyers after the sales organisation.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3B6E1F42-9D27-4C8A-B15E-7A0C2D94E311}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '采购部门', 'BDPO', 16, 'B', NULL, NULL, 1311, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3B6E1F42-9D27-4C8A-B15E-7A0C2D94E312}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '采购员', 'BDBY', 17, 'B', NULL, NULL, 1312, NULL, '[B]', 0);
