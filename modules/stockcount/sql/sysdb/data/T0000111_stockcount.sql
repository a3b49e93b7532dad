-- The stock count's node in the stock folder of the public tree; it opens
-- its form on a new bill (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{8B1F4C27-6D3A-4E95-B0C8-2A7E91D5F634}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '库存盘点单', 'WHCC', 12, 'C', NULL, NULL, 3504, NULL, '[B]', 0);
