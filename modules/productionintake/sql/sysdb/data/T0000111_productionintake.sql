-- The finished-goods receipt's node in the stock folder of the public tree
-- (a new receipt, mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C4A7E913-2B58-4F6D-8E31-95D0A6B7F2C8}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '产品入库单', 'WHPI', 21, 'C', NULL, NULL, 3517, NULL, '[B]', 0);
