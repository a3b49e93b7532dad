-- The sales return's node in the sales folder of the public tree; it opens
-- the form on a new return (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{7C1E5A93-2B4D-4F86-A0E7-58D3B92C6E14}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '销售退货', 'SPTC', 40, 'C', NULL, NULL, 8104, NULL, '[B]', 0);
