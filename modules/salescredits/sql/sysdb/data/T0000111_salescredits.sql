-- The sales credit note's node in the sales folder of the public tree; it
-- opens the form on a new credit note (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{BDEAFAF5-3AC0-428C-85BD-78DB00A4FEFC}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '贷项账单', 'SPLC', 6, 'C', NULL, NULL, 8107, NULL, '[B]', 0);
