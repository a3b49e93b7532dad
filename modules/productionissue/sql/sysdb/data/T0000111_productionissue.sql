-- The production issue's and return's nodes in the stock folder of the
-- public tree (a new bill, mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5E19B7C2-D04A-4A83-B6F5-1C8E3D92A7B0}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '生产领料单', 'WHLO', 22, 'C', NULL, NULL, 3526, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{8D3F6A21-7C94-4E0B-A5D2-E6B1F0C84937}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '生产退料单', 'WHLI', 23, 'C', NULL, NULL, 3516, NULL, '[B]', 0);
