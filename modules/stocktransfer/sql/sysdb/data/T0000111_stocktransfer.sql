-- The stock transfer's node in the stock folder of the public tree; it
-- opens its form on a new bill (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{4E2A9C61-7B35-4F08-9D1E-C63B05A8F7D2}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '存货调拨单', 'WHMC', 11, 'C', NULL, NULL, 3503, NULL, '[B]', 0);
