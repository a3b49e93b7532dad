-- The check-item detailed ledger's node in the general-ledger folder of the
-- public tree, after the check-item general ledger (Sort 36).
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{0B8B6501-7919-426B-8AE4-0830BFFB277B}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '辅助核算项目明细账', 'F067', 37, NULL, NULL, NULL, 2067, NULL, '[B]', 0);
