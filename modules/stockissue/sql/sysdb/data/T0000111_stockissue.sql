-- The stock issues' nodes in the stock folder of the public tree: the other
-- issue first, then the issues to customers and to suppliers; each opens
-- its form on a new bill (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{222E4704-1C0C-4754-B129-0531E0C0E6C8}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '其他出库单', 'WHOI', 1, 'C', NULL, NULL, 3521, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6A0F3C52-8E4B-4D2A-9B7E-3C15D2F8A901}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '销售出仓单', 'WHOC', 2, 'C', NULL, NULL, 3522, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{B4D27E19-5C63-4F0B-8A2D-7E9C41B6F352}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '采购出仓', 'WHOS', 3, 'C', NULL, NULL, 3523, NULL, '[B]', 0);
