-- Their nodes in the stock folder of the public tree, after the stock
-- receipts; each opens its list (mode "B").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{1BAEAFE4-B929-4111-A33C-2A1EA72A53B1}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '序列号管理', 'WHSB', 9, 'B', NULL, NULL, 3531, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{91B87F70-5541-4BA3-93A9-65E9614D9509}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '序列号出入库', 'WHSR', 10, 'B', NULL, NULL, 3533, NULL, '[B]', 0);
