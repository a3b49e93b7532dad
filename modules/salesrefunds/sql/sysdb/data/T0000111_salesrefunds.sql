-- The sales return's node in the sales folder of the public tree; it opens
-- the form on a new return (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3C7A9E21-6B48-4F15-A0D3-8E2B5C79F164}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '销售退货', 'SPTC', 1, 'C', NULL, NULL, 8104, NULL, '[B]', 0);
