-- The sales invoice's node in the sales folder of the public tree; it
-- opens the form on a new invoice (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3C9B2E61-7A4D-4F18-B6E2-91D5A0C7F342}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '账单', 'SPIC', 5, 'C', NULL, NULL, 8103, NULL, '[B]', 0);
