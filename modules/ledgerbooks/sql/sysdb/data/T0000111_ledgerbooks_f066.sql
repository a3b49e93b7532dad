-- The check-item general ledger's node in the general-ledger folder of the
-- public tree, after the detailed ledger.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{308815B1-3315-4FF7-822D-EE0D5D2145FE}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '辅助核算项目总账', 'F066', 36, NULL, NULL, NULL, 2066, NULL, '[B]', 0);
