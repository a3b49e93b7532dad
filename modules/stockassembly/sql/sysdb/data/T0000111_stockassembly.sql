-- The form conversion's node in the stock folder of the public tree; it
-- opens its form on a new bill (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{8E41D6B3-72C5-4A19-9F0B-D3A6E27C5B18}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '形态转换单', 'WHBC', 15, 'C', NULL, NULL, 3505, NULL, '[B]', 0);
