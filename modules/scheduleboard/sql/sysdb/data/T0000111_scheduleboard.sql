-- The schedule's nodes in the production planning folder of the public
-- tree: the entry form on a new schedule (mode "C") and the list.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6A1C3F52-8E47-4B9D-A2F0-3D5E7C9B1A64}', '{72BFE448-2382-4C8C-A082-5E1A2E503EDC}', NULL, '主生产计划', 'AP01', 1, 'C', NULL, NULL, 7101, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{B83E2D17-4F6A-4C51-9E08-7A2D5B6C3F91}', '{72BFE448-2382-4C8C-A082-5E1A2E503EDC}', NULL, '主生产计划清单', 'AP02', 2, 'B', NULL, NULL, 7101, NULL, '[B]', 0);
