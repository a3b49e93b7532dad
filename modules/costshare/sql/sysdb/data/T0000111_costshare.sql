-- The inventory cost allocation's node in the stock folder of the public
-- tree; it opens its form on a new bill (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3C7A9E52-14B8-4F6D-A2E9-6B0D58F1C4A7}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '存货费用分摊', 'WHRC', 16, 'C', NULL, NULL, 3506, NULL, '[B]', 0);
