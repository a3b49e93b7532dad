-- The stock receipts' nodes in the stock folder of the public tree, after
-- the stock issues: the other receipt, the receipts from suppliers and from
-- customers; each opens its form on a new bill (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{4A9D2E63-0B7C-4E18-B5F2-9C3A6D81E047}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '其他入库单', 'WHII', 4, 'C', NULL, NULL, 3511, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{8E3B5A71-4C2D-4F96-A0B8-1D7E6C93F524}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '采购入仓', 'WHIS', 5, 'C', NULL, NULL, 3512, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{2C6F9D48-7B1E-4A53-9E0C-5F84A2D71B36}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '销售入仓单', 'WHIC', 6, 'C', NULL, NULL, 3513, NULL, '[B]', 0);
