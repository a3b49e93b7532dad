-- The sales delivery's node in the sales folder of the public tree; it
-- opens the form on a new delivery (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5D2E7A14-9C36-4B8F-A1E5-3F7B92C4D806}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '发货', 'SPDC', 3, 'C', NULL, NULL, 8102, NULL, '[B]', 0);
