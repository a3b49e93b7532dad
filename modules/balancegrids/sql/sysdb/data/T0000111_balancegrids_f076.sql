-- The check-item balance table's node in the general-ledger folder of the
-- public tree, after the check-item books (Sort 36, 37).
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{40AFE2FB-1585-41CF-8D0F-F121E7F22E44}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '辅助核算项目余额表', 'F076', 38, NULL, NULL, NULL, 2076, NULL, '[B]', 0);
