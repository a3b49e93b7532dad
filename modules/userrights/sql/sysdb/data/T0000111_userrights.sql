-- The user list's and the group list's nodes in the system folder of the
-- public tree, after the control centre (Sort 1).
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6C1F8A52-0E4B-4D7A-9B3E-1F2A7C5D8E01}', '{E9E9AEA1-3BE0-48E2-B653-438D89803FF7}', NULL, '系统用户', 'SMSU', 2, NULL, NULL, NULL, 1001, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6C1F8A52-0E4B-4D7A-9B3E-1F2A7C5D8E02}', '{E9E9AEA1-3BE0-48E2-B653-438D89803FF7}', NULL, '用户权限组', 'SMSG', 3, NULL, NULL, NULL, 1002, NULL, '[B]', 0);
