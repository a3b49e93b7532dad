-- Their nodes in the stock folder of the public tree, after the stock
-- receipts; each opens its list (mode "B").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{0B1CE157-4D11-4E41-8518-4E91CB403D46}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '批次管理', 'WHLB', 7, 'B', NULL, NULL, 3541, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{0A7584DF-E1D8-4B34-A19C-25C059939CE5}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '批次出入库', 'WHLR', 8, 'B', NULL, NULL, 3543, NULL, '[B]', 0);
