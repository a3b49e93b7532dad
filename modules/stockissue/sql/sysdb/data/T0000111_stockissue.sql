-- The other stock issue's node, first in the stock folder of the public tree;
-- it opens the form on a new bill (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{222E4704-1C0C-4754-B129-0531E0C0E6C8}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '其他出库单', 'WHOI', 1, 'C', NULL, NULL, 3521, NULL, '[B]', 0);
