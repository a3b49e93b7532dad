-- The multi-column detailed ledger's node in the general-ledger folder of
-- the public tree, right after the detailed ledger (Sort 32; its NodeID
-- sorts before the account balance table's, which has the same Sort).
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3C61F0A2-5B8E-4D17-A9C4-2E7D90B4F615}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '多栏式明细账', 'F063', 32, NULL, NULL, NULL, 2063, NULL, '[B]', 0);
