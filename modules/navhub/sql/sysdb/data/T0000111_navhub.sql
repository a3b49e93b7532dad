-- The console's own node, first under the system node.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{0B6E3C7A-57E1-4C0B-9D6B-2B8E1F4A9C01}', '{E9E9AEA1-3BE0-48E2-B653-438D89803FF7}', NULL, '主控台', 'SFMF', 1, NULL, NULL, NULL, 0, NULL, '[B]', 1);
