-- The current-account forms' nodes in the general-ledger folder of the
-- public tree, after the reversal run (Sort 25) and before the ledger
-- books (Sort 30): the write-off, the statement, the ageing analysis.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6B2F4E18-A3C5-4D7E-9B01-5E8C2D7A4F36}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '往来核销', 'F041', 26, NULL, NULL, NULL, 2041, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C47A9D03-2E6B-4F81-8D5C-1A9E3B7F0C52}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '往来对账单', 'F042', 27, NULL, NULL, NULL, 2042, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{1E93B5C7-7F4A-4A26-B3D8-6C0F2E9A8D14}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '账龄分析表', 'F043', 28, NULL, NULL, NULL, 2043, NULL, '[B]', 0);
